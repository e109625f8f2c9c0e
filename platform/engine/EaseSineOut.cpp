/*
 * Eases along the rising quarter of a sine.
 */
#include "engine/EaseSineOut.h"

#include <cmath>

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createAutoreleased<EaseSineOut>(action); }

bool EaseSineOut::init(ActionInterval* action) { return initWithAction(action); }

// Needs no pinned ends: 0 gives 0 and 1 gives 1, within float rounding.
float EaseSineOut::ease(float progress) const { return std::sin(progress * static_cast<float>(M_PI) / 2); }

}  // namespace engine
