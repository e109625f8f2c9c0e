/*
 * Moves a node along a straight line while adding a number of equal hops to its height. The
 * variant with a fixed destination works out its distance at the start and shares the update.
 */
#include "engine/actions/JumpActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float progress) {
    if (!target_) return;
    // Movement made by others since the last update is kept by shifting the start, so the hops
    // combine with it.
    start_ += target_->getPosition() - previous_;
    Vec2 next = start_ + delta_;
    if (progress != 1.0f) {
        // Within one hop the height follows 4h * f * (1 - f), zero at both ends.
        float hop = std::fmod(progress * static_cast<float>(jumps_), 1.0f);
        // With 2 jumps and height 40, progress 0.25 gives hop 0.5 and a lift of 40, the top of the
        // first hop. Zero jumps gives no lift.
        float lift = height_ * 4 * hop * (1 - hop);
        next = start_ + Vec2(delta_.x * progress, delta_.y * progress + lift);
    }
    target_->setPosition(next);
    previous_ = next;
}

JumpBy* JumpBy::reverse() const { return create(getDuration(), -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    end_ = position;
    // The distance is unknown until a node is given, so it stays zero until the start fills it in.
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
