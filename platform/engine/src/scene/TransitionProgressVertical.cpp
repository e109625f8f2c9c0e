/*
 * Creates an autoreleased transition to the given scene, and deletes it and returns null if the
 * base initialisation refuses the scene.
 */
#include "engine/scene/TransitionProgressVertical.h"

namespace engine {

TransitionProgressVertical* TransitionProgressVertical::create(float duration, Scene* scene) {
    auto* transition = new TransitionProgressVertical();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

}  // namespace engine
