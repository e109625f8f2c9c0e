/*
 * Blends a node's colour from the one it has at the start to a given one.
 */
#include "engine/TintTo.h"

#include "engine/ActionMath.h"
#include "engine/Node.h"

namespace engine {

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    return createAutoreleased<TintTo>(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Taken at the start, so a colour set after creation is where the blend begins.
    start_ = target->getColor();
}

void TintTo::update(float progress) {
    if (target_) target_->setColor(lerp(start_, end_, progress));
}

}  // namespace engine
