/*
 * Slides a node in a straight line, either by a distance or to a position. The first adds to
 * movement made by others, while the second writes absolute positions and overrides it.
 */
#include "engine/actions/MoveActions.h"

#include "actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float progress) {
    if (!target_) return;
    // Starting at x 10 with a distance of 100, halfway writes 60. If something then moves the node
    // to 65, the start becomes 15 and the end 115.
    start_ += target_->getPosition() - previous_;
    Vec2 next = progress == 1.0f ? start_ + delta_ : start_ + delta_ * progress;
    target_->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a rerun sets off from wherever the node then stands.
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (target_) target_->setPosition(lerp(start_, end_, progress));
}

}  // namespace engine
