#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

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

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    float turn = std::fmod(end_ - start_, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    turn_ = turn;
}

void RotateTo::update(float progress) {
    if (target_) target_->setRotation(progress == 1.0f ? end_ : start_ + turn_ * progress);
}

}  // namespace engine
