/*
 * Interpolates a timer's percentage from its value at the start to a given one.
 */
#include "engine/ProgressTo.h"

#include "engine/ProgressTimer.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* action = new ProgressTo();
    action->initWithDuration(duration, percentage);
    action->autorelease();
    return action;
}

bool ProgressTo::initWithDuration(float duration, float percentage) {
    to_ = percentage;
    return ActionInterval::initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    // A node that is not a progress timer gives null here, and update() then does nothing.
    from_ = timer_ ? timer_->getPercentage() : 0;
}

void ProgressTo::update(float progress) {
    // From 40 to 100, progress 0.5 gives 70.
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * progress);
}

}  // namespace engine
