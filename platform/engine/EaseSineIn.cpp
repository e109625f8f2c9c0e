/*
 * Eases along a cosine turned upside down.
 */
#include "engine/EaseSineIn.h"

#include <cmath>

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createAutoreleased<EaseSineIn>(action); }

bool EaseSineIn::init(ActionInterval* action) { return initWithAction(action); }

// Needs no pinned ends: 0 gives 0 and 1 gives 1, within float rounding.
float EaseSineIn::ease(float progress) const { return 1 - std::cos(progress * static_cast<float>(M_PI) / 2); }

}  // namespace engine
