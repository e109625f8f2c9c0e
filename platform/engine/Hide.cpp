/*
 * Clears the target's visible flag on any update, whatever the progress.
 */
#include "engine/Hide.h"

#include "engine/Node.h"
#include "engine/Show.h"

namespace engine {

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

// Reversing shows the node even if it was already hidden before.
ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace engine
