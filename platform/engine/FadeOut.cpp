/*
 * Fixes FadeTo's end at 0.
 */
#include "engine/FadeOut.h"

#include "engine/FadeIn.h"

namespace engine {

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }

// The reverse fades to 255, not back to the opacity this fade began from.
FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

}  // namespace engine
