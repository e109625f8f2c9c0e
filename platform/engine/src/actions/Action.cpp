/*
 * Turns frame time into progress: timed actions add up dt and pass update a fraction that ends at
 * exactly 1, while instant actions go to 1 in one step.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

namespace {
// Summed float steps can end a hair short of the duration; step and isDone share this slack, so
// the final update(1) and the done state coincide.
constexpr double kTimeEpsilon = 1e-6;
}

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    started_ = true;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float progress = 1.0f;
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_)
        progress = static_cast<float>(std::max(0.0, elapsed_ / duration_));
    update(progress);
}

bool ActionInterval::isDone() const { return started_ && elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1.0f);
}

}  // namespace engine
