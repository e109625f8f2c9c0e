#pragma once

#include "engine/EaseAction.h"

namespace engine {

// EaseIn's curve over the first half, its mirror image over the second.
class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

}  // namespace engine
