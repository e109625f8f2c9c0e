#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Progress t becomes t^(1/rate): the mirror of EaseIn's rate.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

}  // namespace engine
