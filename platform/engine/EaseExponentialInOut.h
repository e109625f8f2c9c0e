#pragma once

#include "engine/EaseAction.h"

namespace engine {

// EaseExponentialIn over the first half, EaseExponentialOut over the second.
class EaseExponentialInOut : public EaseAction {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
