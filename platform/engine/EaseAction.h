#pragma once

#include "engine/Action.h"

namespace engine {

// Runs another timed action along a curve: the inner action sees ease(progress) instead of
// the progress itself. Every curve maps 0 to 0 and 1 to 1; some overshoot in between.
class EaseAction : public ActionInterval {
public:
    ~EaseAction() override;

    void startWithTarget(Node* target) override;
    void update(float progress) override;
    void stop() override;

    ActionInterval* getInnerAction() const { return inner_; }
    virtual float ease(float progress) const = 0;

protected:
    bool initWithAction(ActionInterval* action);

private:
    ActionInterval* inner_ = nullptr;
};

}  // namespace engine
