#pragma once

#include "engine/actions/Action.h"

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

// Pulls back a little before it goes (dips to about -0.1).
class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// Goes a little past the end (to about 1.1) and comes back.
class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// Ends like a ball dropped on the floor: three shrinking bounces.
class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// Overshoots and swings about the end like a spring; period in units of the duration.
class EaseElasticOut : public EaseAction {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    bool init(ActionInterval* action, float period);

    float ease(float progress) const override;

    float getPeriod() const { return period_; }

private:
    float period_ = 0.3f;
};

// Starts next to still and speeds up exponentially: 2^(10 (t - 1)).
class EaseExponentialIn : public EaseAction {
public:
    static EaseExponentialIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// EaseExponentialIn over the first half, EaseExponentialOut over the second.
class EaseExponentialInOut : public EaseAction {
public:
    static EaseExponentialInOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// Starts fast and settles exponentially: 1 - 2^(-10 t).
class EaseExponentialOut : public EaseAction {
public:
    static EaseExponentialOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// Progress t becomes t^rate: with a rate below 1 a fast start, above 1 a slow one.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

// EaseIn's curve over the first half, its mirror image over the second.
class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

// Progress t becomes t^(1/rate): the mirror of EaseIn's rate.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    bool init(ActionInterval* action, float rate);

    float ease(float progress) const override;

    float getRate() const { return rate_; }

private:
    float rate_ = 1;
};

// A quarter sine wave: slow start, 1 - cos(t pi / 2).
class EaseSineIn : public EaseAction {
public:
    static EaseSineIn* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

// A quarter sine wave: slow end, sin(t pi / 2).
class EaseSineOut : public EaseAction {
public:
    static EaseSineOut* create(ActionInterval* action);
    bool init(ActionInterval* action);

    float ease(float progress) const override;
};

}  // namespace engine
