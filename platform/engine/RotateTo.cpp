/*
 * Turns a node to an angle the shorter way round.
 */
#include "engine/RotateTo.h"

#include <cmath>

#include "engine/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float degrees) { return createAutoreleased<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // From 350 to 10 the difference is -340, which becomes a turn of +20.
    float turn = std::fmod(end_ - start_, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    turn_ = turn;
}

void RotateTo::update(float progress) {
    // Ends on the requested angle itself: the sum above would leave 370 instead of 10.
    if (target_) target_->setRotation(progress == 1.0f ? end_ : start_ + turn_ * progress);
}

}  // namespace engine
