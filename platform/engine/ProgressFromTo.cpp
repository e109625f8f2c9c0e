/*
 * Interpolates a timer's percentage between two values that are both fixed at creation.
 */
#include "engine/ProgressFromTo.h"

#include "engine/ProgressTimer.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* action = new ProgressFromTo();
    action->initWithDuration(duration, from, to);
    action->autorelease();
    return action;
}

bool ProgressFromTo::initWithDuration(float duration, float from, float to) {
    from_ = from;
    to_ = to;
    return ActionInterval::initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // Shows the starting value at once, without waiting for the first step; timer_ must be set
    // before this call.
    update(0);
}

void ProgressFromTo::update(float progress) {
    // From 20 to 80, progress 0.25 gives 35.
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * progress);
}

}  // namespace engine
