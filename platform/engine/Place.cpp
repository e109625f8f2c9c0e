/*
 * Stores a point and sets it as the target's position on any update, whatever the progress.
 */
#include "engine/Place.h"

#include "engine/Node.h"

namespace engine {

Place* Place::create(const Vec2& position) { return createAutoreleased<Place>(position); }

bool Place::init(const Vec2& position) {
    position_ = position;
    return true;
}

void Place::update(float) {
    if (target_) target_->setPosition(position_);
}

}  // namespace engine
