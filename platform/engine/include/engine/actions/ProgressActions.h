#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ProgressTimer;

// Moves a progress timer's percentage from where it stands to a value over a duration.
// On a node that is not a progress timer it only takes its time.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool initWithDuration(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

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
