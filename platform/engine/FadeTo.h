#pragma once

#include <cstdint>

#include "engine/Action.h"

namespace engine {

// Changes a node's opacity from what it is to a value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

}  // namespace engine
