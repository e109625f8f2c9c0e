/*
 * Blends a node's opacity between a value read at the start and one given at creation.
 */
#include "engine/FadeTo.h"

#include "engine/ActionMath.h"
#include "engine/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createAutoreleased<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here rather than in init, so opacity changes made before the action starts are
    // respected.
    start_ = target->getOpacity();
}

void FadeTo::update(float progress) {
    if (target_) target_->setOpacity(lerpChannel(start_, end_, progress));
}

}  // namespace engine
