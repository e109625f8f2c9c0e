#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action a number of times in a row, restarting it from the node's state at the
// start of each round. Zero times does nothing.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;
    Repeat* reverse() const override;

    unsigned getTimes() const { return times_; }

private:
    void startRound();

    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 0;
    unsigned done_ = 0;  // rounds finished
    bool roundStarted_ = false;
};

}  // namespace engine
