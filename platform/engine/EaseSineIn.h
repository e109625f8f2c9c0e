#pragma once

#include "engine/EaseAction.h"

namespace engine {

// A quarter sine wave: slow start, 1 - cos(t pi / 2).
class EaseSineIn : public EaseAction {
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
