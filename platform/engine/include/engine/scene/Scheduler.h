#pragma once

#include <climits>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

// Names one scheduled callback of a target, so it can be re-scheduled or cancelled:
// either a member function pointer or a text name.
class SelectorKey {
public:
    template <class T>
    SelectorKey(void (T::*member)(float)) {  // NOLINT: implicit by design
        bytes_.assign(1, 'm');
        bytes_.append(reinterpret_cast<const char*>(&member), sizeof member);
    }
    SelectorKey(const char* name) : bytes_(std::string(1, 'n') + name) {}  // NOLINT
    SelectorKey(const std::string& name) : bytes_('n' + name) {}         // NOLINT

    bool operator==(const SelectorKey& o) const { return bytes_ == o.bytes_; }

private:
    std::string bytes_;
};

// Timed callbacks and per-frame updates, driven by the director's main loop.
// A target is retained while it has anything scheduled, so a callback can never reach a
// freed target; callbacks may schedule, unschedule or remove anything during the pass.
// What is scheduled during a pass first runs in the next pass.
class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires `callback` every `interval` seconds (every pass when 0), first after `delay`
    // when delay > 0, else after one interval. `repeat` counts the firings after the first
    // one (0 = once). Scheduling a key that is already scheduled only changes its interval.
    void schedule(Ref* target, const SelectorKey& key, Callback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void unschedule(Ref* target, const SelectorKey& key);
    bool isScheduled(const Ref* target, const SelectorKey& key) const;

    // A per-frame update; lower priority values run first, equal ones in order of scheduling.
    void scheduleUpdate(Ref* target, int priority, Callback callback, bool paused = false);
    void unscheduleUpdate(Ref* target);

    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

    std::size_t timerCount() const;

private:
    struct Timer;
    struct Update;
    struct TargetState {
        bool paused = false;
        int uses = 0;
    };

    TargetState& attach(Ref* target, bool paused);
    void detach(Ref* target);
    Timer* findTimer(const Ref* target, const SelectorKey& key) const;
    void runTimers(float dt);
    void runUpdates(float dt);
    void compact();

    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<std::shared_ptr<Update>> updates_;
    std::unordered_map<const Ref*, TargetState> targets_;
    bool hasDead_ = false;
    bool inPass_ = false;
};

}  // namespace engine
