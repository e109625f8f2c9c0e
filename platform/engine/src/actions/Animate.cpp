/*
 * Plays an animation on a sprite by turning interval progress into a frame index and showing that
 * frame when it changes. Starting looks up the sprite behind the target, optionally remembers its
 * frame, and shows frame zero at once; stopping puts the remembered frame back. A target that is
 * not a sprite leaves the action running with no visible effect.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/pictures/Sprite.h"

namespace engine {

namespace {
// Absorbs the rounding of summed frame steps, so a frame due after k steps of exactly its
// delay shows on step k and not one step late.
constexpr double kFrameEpsilon = 1e-4;
}  // namespace

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    auto* action = new Animate();
    action->initWithAnimation(animation);
    action->autorelease();
    return action;
}

bool Animate::initWithAnimation(Animation* animation) {
    animation_ = animation;
    return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

// Counts frame steps across all loops and wraps them into one loop. With 4 frames and 2 loops
// there are 8 steps, so progress 0.5 reaches step 4, which is frame 0 of the second loop.
std::size_t Animate::frameIndexAt(float progress) const {
    const std::size_t frames = animation_->getFrameCount();
    if (frames == 0) return 0;
    if (progress >= 1) return frames - 1;
    const double units = static_cast<double>(frames) * animation_->getLoops();
    double reached = std::floor(std::max(0.0, static_cast<double>(progress)) * units + kFrameEpsilon);
    auto unit = static_cast<std::size_t>(std::min(reached, units - 1));
    return unit % frames;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // Must be read before update(0) below replaces the sprite's frame.
    originalFrame_ = sprite_ && animation_->getRestoreOriginalFrame() ? sprite_->displayFrame() : nullptr;
    showing_ = false;
    update(0);
}

void Animate::update(float progress) {
    if (!sprite_ || animation_->getFrameCount() == 0) return;
    std::size_t index = frameIndexAt(progress);
    // Skips the sprite call while the index is unchanged; showing_ is cleared at each start so a
    // rerun sets its first frame even if shown_ matches.
    if (showing_ && index == shown_) return;
    sprite_->setDisplayFrame(animation_->getFrame(index));
    shown_ = index;
    showing_ = true;
}

void Animate::stop() {
    if (sprite_ && originalFrame_) sprite_->setDisplayFrame(originalFrame_.get());
    originalFrame_ = nullptr;
    sprite_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
