/*
 * Flashes a node by switching its visibility as progress passes through equal slices, then
 * restores the visibility it had at the start.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

Blink* Blink::create(float duration, unsigned times) { return createAutoreleased<Blink>(duration, times); }

bool Blink::init(float duration, unsigned times) {
    times_ = times;
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    wasVisible_ = target->isVisible();
}

void Blink::update(float progress) {
    if (!target_) return;
    // Zero blinks also ends here, which keeps the slice division below from dividing by zero.
    if (progress >= 1 || times_ == 0) {
        target_->setVisible(wasVisible_);
        return;
    }
    // Each blink is one slice: hidden in its first half, shown in its second.
    float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5: progress 0.6 is 0.1 into it, hidden; 0.8 is 0.3 into it,
    // shown.
    float within = std::fmod(progress, slice);
    target_->setVisible(within >= slice / 2);
}

// Stopping halfway through a blink must not leave the node hidden.
void Blink::stop() {
    if (target_) target_->setVisible(wasVisible_);
    ActionInterval::stop();
}

Blink* Blink::reverse() const { return create(getDuration(), times_); }

}  // namespace engine
