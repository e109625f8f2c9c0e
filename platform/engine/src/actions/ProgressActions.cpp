/*
 * Animates the percentage of a progress timer in a straight line, either from its current value or
 * from a given one. The target is checked for being a timer at the start; on any other node the
 * updates do nothing.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/pictures/ProgressTimer.h"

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
    // With 20 read here and a goal of 80, progress 0.5 shows 50.
    from_ = timer_ ? timer_->getPercentage() : 0;
}

void ProgressTo::update(float progress) {
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * progress);
}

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

// Unlike the action above, from_ is fixed at creation and not read from the timer; update(0) shows
// it at once, whatever the timer held before.
void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    timer_ = dynamic_cast<ProgressTimer*>(target);
    update(0);
}

void ProgressFromTo::update(float progress) {
    if (timer_) timer_->setPercentage(from_ + (to_ - from_) * progress);
}

}  // namespace engine
