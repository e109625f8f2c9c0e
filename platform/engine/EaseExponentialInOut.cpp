/*
 * Joins two exponential halves, each scaled to half the range.
 */
#include "engine/EaseExponentialInOut.h"

#include <cmath>

namespace engine {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialInOut>(action);
}

bool EaseExponentialInOut::init(ActionInterval* action) { return initWithAction(action); }

float EaseExponentialInOut::ease(float progress) const {
    // Unpinned, the start would give about 0.0005 and the end just under 1.
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    float t = progress * 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    // At t = 1 both formulas give 0.5, so the halves meet without a jump.
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

}  // namespace engine
