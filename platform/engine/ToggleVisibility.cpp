/*
 * Inverts the target's current visibility on each update, whatever the progress, so a repeated
 * update would undo it.
 */
#include "engine/ToggleVisibility.h"

#include "engine/Node.h"

namespace engine {

ToggleVisibility* ToggleVisibility::create() { return createAutoreleased<ToggleVisibility>(); }

void ToggleVisibility::update(float) {
    if (target_) target_->setVisible(!target_->isVisible());
}

// A flip is its own inverse, so a fresh toggle serves.
ToggleVisibility* ToggleVisibility::reverse() const { return create(); }

}  // namespace engine
