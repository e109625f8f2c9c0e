/*
 * Two interval actions on a node's colour: one adds a signed delta to each channel, the other
 * blends towards a fixed colour. Both read the start colour from the target in startWithTarget,
 * and each update computes from that start and not from the last colour set, so rounding does not
 * build up over the steps.
 */
#include "engine/actions/TintActions.h"

#include "actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

TintBy* TintBy::create(float duration, int16_t red, int16_t green, int16_t blue) {
    return createAutoreleased<TintBy>(duration, red, green, blue);
}

bool TintBy::init(float duration, int16_t red, int16_t green, int16_t blue) {
    deltaR_ = red;
    deltaG_ = green;
    deltaB_ = blue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float progress) {
    if (!target_) return;
    // A start of 100 with a delta of -40 gives 80 at progress 0.5.
    auto shift = [progress](uint8_t from, int16_t delta) { return toChannel(from + delta * progress); };
    target_->setColor({shift(start_.r, deltaR_), shift(start_.g, deltaG_), shift(start_.b, deltaB_)});
}

TintBy* TintBy::reverse() const {
    auto negate = [](int16_t v) { return static_cast<int16_t>(-v); };
    // The negated deltas apply to the colour the target has when the reverse starts, so it leads
    // back only if run after the forward action.
    return create(getDuration(), negate(deltaR_), negate(deltaG_), negate(deltaB_));
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (target_) target_->setColor(lerp(start_, end_, progress));
}

}  // namespace engine
