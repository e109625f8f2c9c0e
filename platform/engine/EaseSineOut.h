#pragma once

#include "engine/EaseAction.h"

namespace engine {

// A quarter sine wave: slow end, sin(t pi / 2).
class EaseSineOut : public EaseAction {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
