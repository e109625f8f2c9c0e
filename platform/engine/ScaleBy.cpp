/*
 * Reuses ScaleTo, with end scales computed from the node's scale when the action starts.
 */
#include "engine/ScaleBy.h"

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
    // Must follow the base call, which reads the start scales; this replaces the bare factors init
    // stored as ends.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 4 reverses to 0.25.
    float x = factorX_ == 0 ? 0 : 1 / factorX_;
    float y = factorY_ == 0 ? 0 : 1 / factorY_;
    return create(getDuration(), x, y);
}

}  // namespace engine
