#pragma once

#include "engine/Action.h"
#include "engine/Geometry.h"

namespace engine {

// Changes a node's colour from what it is to a colour.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    bool init(float duration, const Color3B& color);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Color3B start_;
    Color3B end_;
};

}  // namespace engine
