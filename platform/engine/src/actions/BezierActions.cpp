/*
 * Moves a node along a cubic curve whose points are relative to where it stood at the start. The
 * variant with absolute points converts them to relative ones at each start and then shares the
 * same update. Movement from elsewhere between two updates is added to the curve's origin, so it
 * is kept rather than overwritten.
 */
#include "engine/actions/BezierActions.h"

#include "engine/scene/Node.h"

namespace engine {

namespace {
// At t = 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8. The callers pass 0 for the first, since
// offsets begin at the node itself.
float cubic(float a, float b, float c, float d, float t) {
    float u = 1 - t;
    return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
}
}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float progress) {
    if (!target_) return;
    // Whatever the node moved since the last write came from outside, and shifts the origin.
    start_ += target_->getPosition() - previous_;
    Vec2 offset = config_.endPosition;
    if (progress != 1.0f) {
        const BezierConfig& c = config_;
        offset = {cubic(0, c.controlPoint1.x, c.controlPoint2.x, c.endPosition.x, progress),
                  cubic(0, c.controlPoint1.y, c.controlPoint2.y, c.endPosition.y, progress)};
    }
    Vec2 next = start_ + offset;
    target_->setPosition(next);
    previous_ = next;
}

BezierBy* BezierBy::reverse() const {
    // The same curve walked backwards, seen from its end point.
    BezierConfig back;
    // The control points swap roles. With an end of (100, 0), a second control point at (80, 50)
    // becomes the first one at (-20, 50).
    back.controlPoint1 = config_.controlPoint2 - config_.endPosition;
    back.controlPoint2 = config_.controlPoint1 - config_.endPosition;
    back.endPosition = -config_.endPosition;
    return create(getDuration(), back);
}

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
    // Worked out from absolute_, which stays untouched, so a restart from another position does
    // not subtract twice.
    config_.controlPoint1 = absolute_.controlPoint1 - from;
    config_.controlPoint2 = absolute_.controlPoint2 - from;
    config_.endPosition = absolute_.endPosition - from;
}

}  // namespace engine
