/*
 * Turns a jump to a fixed point into a JumpBy whose offset is worked out at the start.
 */
#include "engine/JumpTo.h"

#include "engine/Node.h"

namespace engine {

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    end_ = position;
    // The zero offset is only a placeholder; startWithTarget() replaces it.
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // From x = 4 to x = 10 the offset is 6.
    delta_ = end_ - target->getPosition();
}

}  // namespace engine
