#include "engine/actions/RepeatForever.h"

#include <algorithm>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return true;
}

RepeatForever::~RepeatForever() { safeRelease(inner_); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    while (inner_->isDone() && target_) {
        double leftOver = std::max(0.0, inner_->getElapsed() - inner_->getDuration());
        inner_->stop();
        inner_->startWithTarget(target_);
        // A round of (next to) no length runs once per pass, not endlessly within one; the
        // bound is the tolerance within which an interval counts as done.
        if (inner_->getDuration() <= 1e-6f) return;
        inner_->step(static_cast<float>(leftOver));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
