#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

// Something that changes a node over time. The action manager steps it once per pass
// with that pass's dt until it reports done.
class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    virtual void step(float dt) = 0;

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidTag;
};

// An action with a known duration; `update(t)` sets the state at progress t in [0, 1].
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    virtual void update(float progress) = 0;
    // A new autoreleased action that undoes this one over the same time, or null when the
    // kind has no reverse.
    virtual FiniteTimeAction* reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

// Runs over a duration: elapsed time adds up from the first step, and progress is
// elapsed / duration, clamped to 1 (a zero duration completes on its first step).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }
    ActionInterval* reverse() const override { return nullptr; }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0;
    bool started_ = false;
};

// Happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* reverse() const override { return nullptr; }

private:
    bool done_ = false;
};

}  // namespace engine
