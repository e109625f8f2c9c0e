/*
 * Runs a list of actions one after another as a single interval action. init retains the members
 * and stores the running total of their durations in ends_; update turns the overall progress into
 * a time, finishes each member whose end has been reached and steps the one still running. The
 * position is kept in current_ and currentStarted_, which startWithTarget resets for a new run.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

namespace {
// Steps add up in double; this absorbs the rounding of a float progress times a duration.
double timeTolerance(double duration) { return 1e-6 * std::max(1.0, duration); }
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* action : actions) {
        // Nulls are skipped in both lists, so actions_ and ends_ share an index. Durations 1, 0
        // and 2 give ends_ of 1, 1 and 3.
        if (!action) continue;
        action->retain();
        actions_.push_back(action);
        total += action->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

Sequence::~Sequence() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::startCurrent() {
    if (currentStarted_) return;
    currentStarted_ = true;
    actions_[current_]->startWithTarget(target_);
}

void Sequence::finishCurrent() {
    FiniteTimeAction* action = actions_[current_];
    action->update(1.0f);
    action->stop();
    ++current_;
    currentStarted_ = false;
}

void Sequence::update(float progress) {
    const bool atEnd = progress >= 1;
    const double time = std::max(0.0, static_cast<double>(progress) * getDuration());
    const double tolerance = timeTolerance(getDuration());
    // One call can pass several members: with durations 1 and 2, progress 0.5 is time 1.5, so the
    // first is finished and the second updated at 0.25. The loop also ends as soon as target_ is
    // null.
    while (current_ < actions_.size() && target_) {
        startCurrent();
        if (atEnd || time + tolerance >= ends_[current_]) {
            finishCurrent();
            continue;
        }
        // Not finished, so this member has a length: the ones of length zero end where they begin.
        FiniteTimeAction* action = actions_[current_];
        double begin = current_ == 0 ? 0 : ends_[current_ - 1];
        double local = (time - begin) / action->getDuration();
        action->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
        return;
    }
}

void Sequence::stop() {
    // Only a member started and not yet finished needs this; finishCurrent has stopped the earlier
    // ones.
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        // One member without a reverse makes the whole result null, not a shorter sequence.
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
