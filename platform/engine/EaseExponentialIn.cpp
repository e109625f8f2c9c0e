/*
 * Eases by a power of two that doubles with every tenth of progress.
 */
#include "engine/EaseExponentialIn.h"

#include <cmath>

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialIn>(action);
}

bool EaseExponentialIn::init(ActionInterval* action) { return initWithAction(action); }

// At 0 the power would still be 2^-10, about 0.001, so the start is pinned.
float EaseExponentialIn::ease(float progress) const { return progress <= 0 ? 0 : std::pow(2.0f, 10 * (progress - 1)); }

}  // namespace engine
