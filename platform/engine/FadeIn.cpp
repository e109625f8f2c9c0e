/*
 * Fixes FadeTo's end at 255.
 */
#include "engine/FadeIn.h"

#include "engine/FadeOut.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }

// The reverse fades to 0, not back to the opacity this fade began from.
FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

}  // namespace engine
