#include "engine/RotateBy.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) { return createAutoreleased<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
    turn_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Endless spins restart this every turn; folding the start into one turn keeps the
    // angle small, where a float still has sub-degree precision after hours of spinning.
    start_ = std::fmod(target->getRotation(), 360.0f);
}

void RotateBy::update(float progress) {
    if (target_) target_->setRotation(start_ + turn_ * progress);
}

RotateBy* RotateBy::reverse() const { return create(getDuration(), -turn_); }

}  // namespace engine
