/*
 * Runs per-frame updates in priority order and then interval timers, once per call of update. Each
 * target has one shared state with a pause flag and a count of its live entries, and is retained
 * once while that count is above zero. Ending an entry only marks it dead; the lists are compacted
 * after the pass or by unscheduleAll. Callbacks may therefore schedule and unschedule freely
 * during a pass, and what they add first runs in the next one.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

namespace {
// Float frame steps add up to a hair under the interval they represent (6 x 1/60 != 0.1);
// this tolerance keeps a fixed-step run firing on the frame a person would expect.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

struct Scheduler::Timer {
    Ref* target;
    SelectorKey key;
    Callback callback;
    double interval;
    double delay;
    // Counts the firings after the first: 0 fires once, 2 fires three times.
    unsigned repeat;
    double elapsed = 0;
    unsigned fired = 0;
    bool delayDone;
    bool alive = true;
    bool fresh;  // scheduled during the current pass

    Timer(Ref* t, SelectorKey k, Callback cb, double i, double d, unsigned r, bool f)
        : target(t), key(std::move(k)), callback(std::move(cb)), interval(i), delay(d), repeat(r),
          delayDone(d <= 0), fresh(f) {}

    bool exhausted() const { return repeat != kRepeatForever && fired > repeat; }
};

struct Scheduler::Update {
    Ref* target;
    int priority;
    Callback callback;
    bool alive = true;
    bool fresh;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() { unscheduleAll(); }

Scheduler::TargetState& Scheduler::attach(Ref* target, bool paused) {
    auto [it, inserted] = targets_.emplace(target, TargetState{});
    // The pause flag is taken only for a target's first entry; later entries share the state
    // already there.
    if (inserted) {
        it->second.paused = paused;
        target->retain();
    }
    ++it->second.uses;
    return it->second;
}

void Scheduler::detach(Ref* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    if (--it->second.uses > 0) return;
    // The state is erased before the release, since the release may destroy the target and its
    // destructor may call back into the scheduler.
    targets_.erase(it);
    target->release();
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, const SelectorKey& key) const {
    for (auto& timer : timers_)
        if (timer->alive && timer->target == target && timer->key == key) return timer.get();
    return nullptr;
}

void Scheduler::schedule(Ref* target, const SelectorKey& key, Callback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || !callback) return;
    if (Timer* existing = findTimer(target, key)) {
        // Scheduling a live key again changes only the interval; the callback, repeat count, delay
        // and elapsed time stay as they were.
        existing->interval = interval;
        return;
    }
    attach(target, paused);
    timers_.push_back(std::make_shared<Timer>(target, key, std::move(callback), interval, delay, repeat, inPass_));
}

void Scheduler::unschedule(Ref* target, const SelectorKey& key) {
    Timer* timer = findTimer(target, key);
    if (!timer) return;
    // The entry stays in the list until compaction, so loops over the list are not disturbed.
    timer->alive = false;
    hasDead_ = true;
    detach(target);
}

bool Scheduler::isScheduled(const Ref* target, const SelectorKey& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, Callback callback, bool paused) {
    if (!target || !callback) return;
    for (auto& update : updates_)
        if (update->alive && update->target == target) return;
    attach(target, paused);
    auto entry = std::make_shared<Update>(Update{target, priority, std::move(callback), true, inPass_});
    // Lower priorities run first, and an equal one goes after those already there.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<Update>& u) { return p < u->priority; });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& update : updates_) {
        if (update->alive && update->target == target) {
            update->alive = false;
            hasDead_ = true;
            detach(target);
            return;
        }
    }
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target || targets_.find(target) == targets_.end()) return;
    // Keep the target alive until every entry is cut, since the last detach may free it.
    target->retain();
    for (auto& timer : timers_) {
        if (timer->alive && timer->target == target) {
            timer->alive = false;
            hasDead_ = true;
            detach(target);
        }
    }
    unscheduleUpdate(target);
    target->release();
}

void Scheduler::unscheduleAll() {
    std::vector<Ref*> targets;
    // Collects the targets first, because cutting their entries erases from targets_.
    for (auto& entry : targets_) targets.push_back(const_cast<Ref*>(entry.first));
    for (Ref* target : targets) unscheduleAllForTarget(target);
    compact();
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = targets_.find(target);
    // A target without entries is not remembered as paused; its first entry brings its own flag.
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(
        std::count_if(timers_.begin(), timers_.end(), [](auto& t) { return t->alive; }));
}

void Scheduler::runUpdates(float dt) {
    // A copy: a callback may insert ahead of the current entry or compact the list.
    const std::vector<std::shared_ptr<Update>> updates = updates_;
    for (const std::shared_ptr<Update>& update : updates) {
        // Checked for each entry as it comes up, so a callback that pauses or unschedules a later
        // target takes effect in the same pass.
        if (!update->alive || update->fresh || isTargetPaused(update->target)) continue;
        RefHolder hold(update->target);
        update->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    // A copy: a callback may end every timer (a reset) and so compact the list.
    const std::vector<std::shared_ptr<Timer>> timers = timers_;
    for (const std::shared_ptr<Timer>& timer : timers) {
        if (!timer->alive || timer->fresh || isTargetPaused(timer->target)) continue;
        RefHolder hold(timer->target);
        timer->elapsed += dt;
        auto fire = [&](double passed) {
            ++timer->fired;
            Callback callback = timer->callback;  // the callback may unschedule itself
            // The last firing ends the timer before its callback runs, so the callback can
            // schedule the same key again as a new timer.
            if (timer->exhausted()) unschedule(timer->target, timer->key);
            callback(static_cast<float>(passed));
        };
        if (!timer->delayDone) {
            if (timer->elapsed + kTimeEpsilon < timer->delay) continue;
            // Time beyond the delay counts towards the first interval: with delay 1 and 1.25
            // elapsed, 0.25 is carried over.
            timer->elapsed -= timer->delay;
            timer->delayDone = true;
            fire(timer->delay);
            if (!timer->alive) continue;
            if (timer->interval <= 0) {  // an every-pass timer has had this pass's firing
                timer->elapsed = 0;
                continue;
            }
        }
        if (timer->interval <= 0) {
            // A timer without an interval fires once per pass and gets the time since its last
            // firing.
            double passed = timer->elapsed;
            timer->elapsed = 0;
            fire(passed);
            continue;
        }
        // Catch up on every interval that passed, so a long frame does not lose ticks.
        while (timer->alive && timer->elapsed + kTimeEpsilon >= timer->interval) {
            // Keeps the remainder: 0.35 elapsed at interval 0.1 fires three times and leaves about
            // 0.05 for the next pass.
            timer->elapsed -= timer->interval;
            fire(timer->interval);
        }
    }
}

void Scheduler::update(float dt) {
    inPass_ = true;
    runUpdates(dt);
    runTimers(dt);
    inPass_ = false;
    // Entries added during this pass become eligible only now, for the next one.
    for (auto& timer : timers_) timer->fresh = false;
    for (auto& update : updates_) update->fresh = false;
    if (hasDead_) compact();
}

void Scheduler::compact() {
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](auto& t) { return !t->alive; }), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), [](auto& u) { return !u->alive; }),
                   updates_.end());
    hasDead_ = false;
}

}  // namespace engine
