#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

// Uncovers the incoming scene with a wipe along the vertical axis; the share uncovered
// is the transition's progress.
class TransitionProgressVertical : public TransitionScene {
public:
    static TransitionProgressVertical* create(float duration, Scene* scene);
};

}  // namespace engine
