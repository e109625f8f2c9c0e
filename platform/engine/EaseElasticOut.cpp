/*
 * Adds a sine wave that decays by powers of two to the end value 1.
 */
#include "engine/EaseElasticOut.h"

#include <cmath>

namespace engine {

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // ease() divides by the period, so zero must not get through.
    if (period <= 0) return false;
    period_ = period;
    return initWithAction(action);
}

float EaseElasticOut::ease(float progress) const {
    // Both ends are pinned because at 1 the decaying term can still be about 0.001.
    if (progress <= 0 || progress >= 1) return progress <= 0 ? 0 : 1;
    const float twoPi = 2 * static_cast<float>(M_PI);
    return std::pow(2.0f, -10 * progress) * std::sin((progress - period_ / 4) * twoPi / period_) + 1;
}

}  // namespace engine
