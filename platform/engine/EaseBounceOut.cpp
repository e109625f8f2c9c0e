/*
 * Maps linear progress through four parabolas of equal steepness, chosen by the range the progress
 * falls in.
 */
#include "engine/EaseBounceOut.h"

#include <cmath>

namespace engine {

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return createAutoreleased<EaseBounceOut>(action); }

bool EaseBounceOut::init(ActionInterval* action) { return initWithAction(action); }

float EaseBounceOut::ease(float progress) const {
    float t = progress;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        // Recentres t on this arc's low point: at 1.5/2.75 the result dips to 0.75, and at both
        // edges it is 1.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

}  // namespace engine
