#include "engine/EaseIn.h"

#include <cmath>

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }

bool EaseIn::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

float EaseIn::ease(float progress) const {
    // A power of a negative number has no real value; below the start is the start.
    return progress <= 0 ? 0 : std::pow(progress, rate_);
}

}  // namespace engine
