/*
 * Drives the inner action with eased progress, forwarding start and stop so both share one target
 * and duration.
 */
#include "engine/EaseAction.h"

namespace engine {

bool EaseAction::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

EaseAction::~EaseAction() { safeRelease(inner_); }

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The end bypasses the curve, so rounding cannot leave the inner action short of 1.
void EaseAction::update(float progress) { inner_->update(progress == 1.0f ? 1.0f : ease(progress)); }

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
