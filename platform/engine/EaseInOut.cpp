/*
 * Raises progress to a power in two mirrored halves that meet at 0.5.
 */
#include "engine/EaseInOut.h"

#include <cmath>

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseInOut>(action, rate); }

bool EaseInOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

float EaseInOut::ease(float progress) const {
    // These bounds also keep negative bases out of both powers.
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    float t = progress * 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    // With rate 2, progress 0.75 gives t = 1.5 and a result of 0.875.
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
