/*
 * Wraps an interval action and bends its progress through a curve before passing it on. The base
 * class retains the inner action, takes over its duration and forwards start, update and stop;
 * each subclass supplies a curve and, where needed, a rate or period. The inner action is driven
 * by update alone, so its own clock plays no part.
 */
#include "engine/actions/Eases.h"

#include <cmath>

namespace engine {

// Fails on null; other methods use inner_ unchecked and rely on this having succeeded. The
// duration is read once, here.
bool EaseAction::initWithAction(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    inner_->retain();
    return initWithDuration(action->getDuration());
}

EaseAction::~EaseAction() { safeRelease(inner_); }

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The end bypasses the curve, so rounding in a power or sine cannot keep the inner action from
// receiving exactly 1.
void EaseAction::update(float progress) { inner_->update(progress == 1.0f ? 1.0f : ease(progress)); }

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) { return createAutoreleased<EaseBackIn>(action); }

bool EaseBackIn::init(ActionInterval* action) { return initWithAction(action); }

// Dips below zero before rising: progress 0.5 gives about -0.088, so the inner action first moves
// slightly backwards and must accept negative progress.
float EaseBackIn::ease(float progress) const {
    const float overshoot = 1.70158f;
    return progress * progress * ((overshoot + 1) * progress - overshoot);
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) { return createAutoreleased<EaseBackOut>(action); }

bool EaseBackOut::init(ActionInterval* action) { return initWithAction(action); }

// The mirror image of the back-in curve. It passes the end and returns: progress 0.5 gives about
// 1.088.
float EaseBackOut::ease(float progress) const {
    const float overshoot = 1.70158f;
    float t = progress - 1;
    return t * t * ((overshoot + 1) * t + overshoot) + 1;
}

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) { return createAutoreleased<EaseBounceOut>(action); }

bool EaseBounceOut::init(ActionInterval* action) { return initWithAction(action); }

// Four parabolas with the same steepness that meet at 1. The first climbs from 0; the later ones
// dip to 0.75, 0.9375 and 0.984375, each shift placing the low point in the middle of its stretch.
float EaseBounceOut::ease(float progress) const {
    float t = progress;
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return createAutoreleased<EaseElasticOut>(action, period);
}

bool EaseElasticOut::init(ActionInterval* action, float period) {
    // The curve divides by the period, so zero is refused along with negative values.
    if (period <= 0) return false;
    period_ = period;
    return initWithAction(action);
}

float EaseElasticOut::ease(float progress) const {
    if (progress <= 0 || progress >= 1) return progress <= 0 ? 0 : 1;
    const float twoPi = 2 * static_cast<float>(M_PI);
    // The quarter-period shift makes the sine -1 at the start, so the curve begins at 0, then
    // swings around 1 while the power shrinks the swing.
    return std::pow(2.0f, -10 * progress) * std::sin((progress - period_ / 4) * twoPi / period_) + 1;
}

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialIn>(action);
}

bool EaseExponentialIn::init(ActionInterval* action) { return initWithAction(action); }

// Without the check the curve would start at 2^-10, about 0.001, instead of 0.
float EaseExponentialIn::ease(float progress) const { return progress <= 0 ? 0 : std::pow(2.0f, 10 * (progress - 1)); }

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialInOut>(action);
}

bool EaseExponentialInOut::init(ActionInterval* action) { return initWithAction(action); }

// Two exponential halves that meet at 0.5, where t is 1. The early returns pin both ends, which
// the powers only approach.
float EaseExponentialInOut::ease(float progress) const {
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    float t = progress * 2;
    if (t < 1) return 0.5f * std::pow(2.0f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.0f, -10 * (t - 1)));
}

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) {
    return createAutoreleased<EaseExponentialOut>(action);
}

bool EaseExponentialOut::init(ActionInterval* action) { return initWithAction(action); }

float EaseExponentialOut::ease(float progress) const { return progress >= 1 ? 1 : 1 - std::pow(2.0f, -10 * progress); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }

bool EaseIn::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

// Rates above 1 start slowly: rate 2 turns progress 0.5 into 0.25.
float EaseIn::ease(float progress) const {
    // A power of a negative number has no real value; below the start is the start.
    return progress <= 0 ? 0 : std::pow(progress, rate_);
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseInOut>(action, rate); }

bool EaseInOut::init(ActionInterval* action, float rate) {
    rate_ = rate;
    return initWithAction(action);
}

// Applies the power to each half, the second mirrored. With rate 2, progress 0.25 gives 0.125 and
// 0.75 gives 0.875.
float EaseInOut::ease(float progress) const {
    if (progress <= 0) return 0;
    if (progress >= 1) return 1;
    float t = progress * 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }

bool EaseOut::init(ActionInterval* action, float rate) {
    // The curve uses 1 / rate as its exponent.
    if (rate == 0) return false;
    rate_ = rate;
    return initWithAction(action);
}

// The inverse of the ease-in power for the same rate: with rate 2, progress 0.25 gives 0.5.
float EaseOut::ease(float progress) const { return progress <= 0 ? 0 : std::pow(progress, 1 / rate_); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createAutoreleased<EaseSineIn>(action); }

bool EaseSineIn::init(ActionInterval* action) { return initWithAction(action); }

// A quarter of a cosine wave: flat at the start, with progress 0.5 giving about 0.293.
float EaseSineIn::ease(float progress) const { return 1 - std::cos(progress * static_cast<float>(M_PI) / 2); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createAutoreleased<EaseSineOut>(action); }

bool EaseSineOut::init(ActionInterval* action) { return initWithAction(action); }

float EaseSineOut::ease(float progress) const { return std::sin(progress * static_cast<float>(M_PI) / 2); }

}  // namespace engine
