#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Starts next to still and speeds up exponentially: 2^(10 (t - 1)).
class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
