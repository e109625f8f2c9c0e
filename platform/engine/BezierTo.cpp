/*
 * Turns a curve in parent coordinates into offsets from the node's position at the start, which
 * BezierBy then follows.
 */
#include "engine/BezierTo.h"

#include "engine/Node.h"

namespace engine {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    absolute_ = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 from = target->getPosition();
    // From (10, 20), an end point of (110, 70) becomes (100, 50); absolute_ stays unchanged for a
    // later start.
    config_.controlPoint1 = absolute_.controlPoint1 - from;
    config_.controlPoint2 = absolute_.controlPoint2 - from;
    config_.endPosition = absolute_.endPosition - from;
}

}  // namespace engine
