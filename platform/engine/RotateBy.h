#pragma once

#include "engine/Action.h"

namespace engine {

// Turns a node by an angle (degrees, clockwise).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* reverse() const override;

private:
    float start_ = 0;
    float turn_ = 0;
};

}  // namespace engine
