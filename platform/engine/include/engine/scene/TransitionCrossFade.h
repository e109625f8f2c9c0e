#pragma once

#include "engine/scene/TransitionScene.h"

namespace engine {

// Blends the outgoing scene into the incoming one; the incoming scene's share is the
// transition's progress.
class TransitionCrossFade : public TransitionScene {
public:
    static TransitionCrossFade* create(float duration, Scene* scene);
};

}  // namespace engine
