#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Ends like a ball dropped on the floor: three shrinking bounces.
class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
