/*
 * Creates an autoreleased transition to the given scene, or returns null if the scene is missing
 * or already running.
 */
#include "engine/scene/TransitionCrossFade.h"

namespace engine {

TransitionCrossFade* TransitionCrossFade::create(float duration, Scene* scene) {
    auto* transition = new TransitionCrossFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

}  // namespace engine
