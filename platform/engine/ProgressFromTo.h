#pragma once

#include "engine/Action.h"

namespace engine {

class ProgressTimer;

// Moves a progress timer's percentage from one value to another over a duration.
// On a node that is not a progress timer it only takes its time.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float from, float to);
    bool initWithDuration(float duration, float from, float to);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

}  // namespace engine
