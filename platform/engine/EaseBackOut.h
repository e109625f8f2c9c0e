#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Goes a little past the end (to about 1.1) and comes back.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
