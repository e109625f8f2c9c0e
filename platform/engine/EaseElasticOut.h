#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Overshoots and swings about the end like a spring; period in units of the duration.
class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);

    float ease(float progress) const override;

    float getPeriod() const { return period_; }

private:
    float period_ = 0.3f;
};

}  // namespace engine
