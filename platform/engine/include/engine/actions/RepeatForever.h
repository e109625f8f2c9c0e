#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs an action again and again and never finishes. Time left over when a round ends
// goes into the next round, so a loop keeps its rhythm whatever the frame times.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }

    ActionInterval* getInnerAction() const { return inner_; }

private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
