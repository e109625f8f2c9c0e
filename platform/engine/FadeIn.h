#pragma once

#include "engine/FadeTo.h"

namespace engine {

// Fades a node to full opacity from the opacity it has (the game sets 0 first where it
// wants a fade from nothing), so a node already shown does not flicker.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);

    FadeTo* reverse() const override;
};

}  // namespace engine
