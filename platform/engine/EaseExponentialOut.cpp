/*
 * Eases by a remainder that halves with every tenth of progress.
 */
#include "engine/EaseExponentialOut.h"

#include <cmath>

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}

bool EaseExponentialOut::init(ActionInterval* action) { return initWithAction(action); }

// At 1 the formula would stop near 0.999, so the end is pinned to land exactly.
float EaseExponentialOut::ease(float progress) const { return progress >= 1 ? 1 : 1 - std::pow(2.0f, -10 * progress); }

}  // namespace engine
