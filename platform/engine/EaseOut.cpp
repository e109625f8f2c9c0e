/*
 * Eases by a power whose exponent is the inverse of the rate.
 */
#include "engine/EaseOut.h"

#include <cmath>

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
    // ease() divides by the rate.
    if (rate == 0) return false;
    rate_ = rate;
    return initWithAction(action);
}

// With rate 2, progress 0.25 becomes 0.5.
float EaseOut::ease(float progress) const { return progress <= 0 ? 0 : std::pow(progress, 1 / rate_); }

}  // namespace engine
