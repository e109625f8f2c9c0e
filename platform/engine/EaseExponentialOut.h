#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Starts fast and settles exponentially: 1 - 2^(-10 t).
class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
