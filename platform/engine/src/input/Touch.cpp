/*
 * Records one finger's start, previous and current position, both in the view and in converted
 * coordinates. init() sets all three alike, so a new touch shows no movement, and moveTo() leaves
 * the start untouched.
 */
#include "engine/input/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& locationInView, const Vec2& location) {
    return createAutoreleased<Touch>(id, locationInView, location);
}

bool Touch::init(int id, const Vec2& locationInView, const Vec2& location) {
    id_ = id;
    location_ = previousLocation_ = startLocation_ = location;
    locationInView_ = previousLocationInView_ = startLocationInView_ = locationInView;
    return true;
}

void Touch::moveTo(const Vec2& locationInView, const Vec2& location) {
    previousLocation_ = location_;
    previousLocationInView_ = locationInView_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace engine
