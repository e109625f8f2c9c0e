/*
 * Eases progress with a cubic that passes 1 and then settles back.
 */
#include "engine/EaseBackOut.h"

#include <cmath>

namespace engine {

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

bool EaseBackOut::init(ActionInterval* action) { return initWithAction(action); }

float EaseBackOut::ease(float progress) const {
    const float overshoot = 1.70158f;
    float t = progress - 1;
    // Progress 0.5 makes t -0.5 and gives about 1.088.
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

}  // namespace engine
