/*
 * Sets a node's position by interpolating from where it stood at the start to a given point.
 */
#include "engine/MoveTo.h"

#include "engine/ActionMath.h"
#include "engine/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position) { return createAutoreleased<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start, so moves made between creation and start do not cause a jump.
    start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    if (target_) target_->setPosition(lerp(start_, end_, progress));
}

}  // namespace engine
