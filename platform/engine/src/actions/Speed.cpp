/*
 * Wraps another action and scales the time it receives: with a speed of 2, a step of 0.5 advances
 * the inner action by 1.
 */
#include "engine/actions/Speed.h"

namespace engine {

Speed* Speed::create(Action* action, float speed) { return createAutoreleased<Speed>(action, speed); }

bool Speed::init(Action* action, float speed) {
    // Refusing null here lets the other methods use inner_ without a test.
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    speed_ = speed;
    return true;
}

Speed::~Speed() { safeRelease(inner_); }

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(float dt) { inner_->step(dt * speed_); }

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace engine
