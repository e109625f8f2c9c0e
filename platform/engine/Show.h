#pragma once

#include "engine/Action.h"

namespace engine {

// Makes a node visible at once.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    void update(float progress) override;
    ActionInstant* reverse() const override;
};

}  // namespace engine
