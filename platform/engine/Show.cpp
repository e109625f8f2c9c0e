/*
 * Sets the target's visible flag on any update, whatever the progress.
 */
#include "engine/Show.h"

#include "engine/Hide.h"
#include "engine/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float) {
    if (target_) target_->setVisible(true);
}

// Reversing hides the node even if it was already visible before.
ActionInstant* Show::reverse() const { return Hide::create(); }

}  // namespace engine
