#pragma once

#include "engine/actions/Action.h"

namespace engine {

// Runs another action faster or slower: each step hands it dt times the speed.
class Speed : public Action {
public:
    static Speed* create(Action* action, float speed);
    bool init(Action* action, float speed);
    ~Speed() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return inner_->isDone(); }

    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    Action* getInnerAction() const { return inner_; }

private:
    Action* inner_ = nullptr;
    float speed_ = 1;
};

}  // namespace engine
