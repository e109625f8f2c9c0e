/*
 * Runs several actions side by side as one interval action that lasts as long as its longest
 * member. startWithTarget starts them all, update gives each its own progress from the shared
 * time, and finished_ marks those already brought to their end, so that they are neither updated
 * nor stopped again until the next start.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) continue;
        action->retain();
        actions_.push_back(action);
        longest = std::max(longest, action->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (FiniteTimeAction* action : actions_) action->release();
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::update(float progress) {
    const bool atEnd = progress >= 1;
    const double time = static_cast<double>(progress) * getDuration();
    const double tolerance = 1e-6 * std::max(1.0f, getDuration());
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* action = actions_[i];
        const double length = action->getDuration();
        // A zero length is caught here, before the division below. With durations 1 and 4,
        // progress 0.125 is time 0.5, so the members are updated at 0.5 and 0.125.
        if (atEnd || length <= 0 || time + tolerance >= length) {
            // Set before the two calls, so a stop() of the spawn from inside them passes over this
            // member, which is stopped here.
            finished_[i] = true;
            action->update(1.0f);
            action->stop();
        } else {
            action->update(static_cast<float>(time / length));
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (FiniteTimeAction* action : actions_) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        float wait = getDuration() - action->getDuration();
        // Members start together, so reversed they must end together: a member of 1 in a spawn of
        // 4 first waits 3.
        if (wait > 0) back = Sequence::create({DelayTime::create(wait), back});
        reversed.push_back(back);
    }
    return create(reversed);
}

}  // namespace engine
