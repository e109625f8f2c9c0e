/*
 * Changes a node's horizontal and vertical scale from their values at the start to end values. The
 * relative variant reuses this, replacing the ends with the start scale times its factors.
 */
#include "engine/actions/ScaleActions.h"

#include "actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return ScaleTo::init(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base start must run first because it reads the scale. A start of 2 with factor 1.5 ends
    // at 3; keeping the factors apart from the ends lets a restart compute afresh.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::reverse() const {
    // The inverse factor leads back: 3 times 1/1.5 is 2. Zero has no inverse, so it stays 0 and
    // avoids the division.
    float x = factorX_ == 0 ? 0 : 1 / factorX_;
    float y = factorY_ == 0 ? 0 : 1 / factorY_;
    return create(getDuration(), x, y);
}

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
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    if (!target_) return;
    target_->setScaleX(lerp(startX_, endX_, progress));
    target_->setScaleY(lerp(startY_, endY_, progress));
}

}  // namespace engine
