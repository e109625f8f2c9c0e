/*
 * Runs an inner action a set number of times within one interval, finishing each round with an
 * exact 1 and a stop before starting the next. A large step can complete several rounds in one
 * update.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createAutoreleased<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    times_ = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

Repeat::~Repeat() { safeRelease(inner_); }

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    roundStarted_ = false;
    if (times_ > 0) startRound();
}

void Repeat::startRound() {
    roundStarted_ = true;
    inner_->startWithTarget(target_);
}

void Repeat::update(float progress) {
    const double rounds = std::max(0.0, static_cast<double>(progress) * times_);
    const unsigned finished =
        progress >= 1 ? times_ : std::min(times_, static_cast<unsigned>(std::floor(rounds + 1e-6 * times_)));
    // With 3 times, progress 0.5 is 1.5 rounds: the first is finished here and the second is set
    // to 0.5 below. target_ is checked again each round because the inner action may stop this
    // one.
    while (done_ < finished && target_) {
        if (!roundStarted_) startRound();
        inner_->update(1.0f);
        inner_->stop();
        roundStarted_ = false;
        ++done_;
    }
    if (done_ >= times_ || !target_) return;
    if (!roundStarted_) startRound();
    // The tolerance can count a round slightly early, making the difference negative; the clamp
    // turns that into 0.
    inner_->update(static_cast<float>(std::clamp(rounds - done_, 0.0, 1.0)));
}

void Repeat::stop() {
    // A finished round has already been stopped, so only an open one is stopped here.
    if (roundStarted_) inner_->stop();
    roundStarted_ = false;
    ActionInterval::stop();
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    return back ? create(back, times_) : nullptr;
}

}  // namespace engine
