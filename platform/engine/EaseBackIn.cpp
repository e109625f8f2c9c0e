/*
 * Eases progress with a cubic that goes below zero first.
 */
#include "engine/EaseBackIn.h"

#include <cmath>

namespace engine {

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

bool EaseBackIn::init(ActionInterval* action) { return initWithAction(action); }

float EaseBackIn::ease(float progress) const {
    const float overshoot = 1.70158f;
    // Progress 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
    return progress * progress * ((overshoot + 1) * progress - overshoot);
}

}  // namespace engine
