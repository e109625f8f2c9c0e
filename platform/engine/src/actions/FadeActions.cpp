/*
 * Moves a node's opacity from its value at the start to a fixed end value. Fading in and out are
 * the same action with ends of 255 and 0, and each reverses into the other.
 */
#include "engine/actions/FadeActions.h"

#include "actions/ActionMath.h"
#include "engine/scene/Node.h"

namespace engine {

FadeIn* FadeIn::create(float duration) { return createAutoreleased<FadeIn>(duration); }

bool FadeIn::init(float duration) { return FadeTo::init(duration, 255); }

FadeTo* FadeIn::reverse() const { return FadeOut::create(getDuration()); }

FadeOut* FadeOut::create(float duration) { return createAutoreleased<FadeOut>(duration); }

bool FadeOut::init(float duration) { return FadeTo::init(duration, 0); }

FadeTo* FadeOut::reverse() const { return FadeIn::create(getDuration()); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A fade in therefore continues from a half-faded node instead of jumping to 0 first.
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    // Rounds to the nearest whole channel value: halfway from 0 to 255 is 127.5, which becomes
    // 128.
    if (target_) target_->setOpacity(lerpChannel(start_, end_, progress));
}

}  // namespace engine
