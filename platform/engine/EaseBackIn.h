#pragma once

#include "engine/EaseAction.h"

namespace engine {

// Pulls back a little before it goes (dips to about -0.1).
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
