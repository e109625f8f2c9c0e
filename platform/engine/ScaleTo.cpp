/*
 * Interpolates each axis of a node's scale on its own, from the value at the start to the one
 * given.
 */
#include "engine/ScaleTo.h"

#include "engine/ActionMath.h"
#include "engine/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // ScaleBy multiplies these start values to get its ends, so they must be set before its own
    // step runs.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    // One check covers both setters; without a target nothing changes.
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, progress));
    target_->setScaleY(lerp(startY_, endY_, progress));
}

}  // namespace engine
