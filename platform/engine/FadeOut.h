#pragma once

#include "engine/FadeTo.h"

namespace engine {

// Fades a node to full transparency from the opacity it has.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);

    FadeTo* reverse() const override;
};

}  // namespace engine
