/*
 * Keeps the progress state for a sprite and works out which part of it a bar shows. The setters
 * clamp their input, and shownBarArea relies on that when it computes one interval for each axis
 * and scales it by the content size taken from the sprite. Opacity and colour are passed on to the
 * sprite.
 */
#include "engine/pictures/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/DumpText.h"

namespace engine {

namespace {

// NaN becomes 0, because its comparison with 0 fails and std::max then keeps its first argument.
float clamp01(float value) { return std::min(1.0f, std::max(0.0f, value)); }

// The shown interval of one axis, as fractions [start, end] of the sprite.
void shownInterval(float midpoint, float rate, float alpha, float& start, float& end) {
    // A rate of 0 shows the whole axis at any progress, a rate of 1 follows alpha fully. Rate 0.5
    // at alpha 0.2 gives 0.5 + 0.1 = 0.6.
    float share = (1 - rate) + rate * alpha;
    start = midpoint - share / 2;
    end = midpoint + share / 2;
    // An interval that sticks out is shifted, not cut, so it keeps its length. Midpoint 0 with
    // share 0.5 gives -0.25 to 0.25, which becomes 0 to 0.5.
    if (start < 0) {
        end -= start;
        start = 0;
    }
    if (end > 1) {
        start -= end - 1;
        end = 1;
    }
    // The share is at most 1, so only rounding can leave start slightly below 0 here.
    start = std::max(0.0f, start);
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) return false;
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied at this moment; without a sprite it falls back to the default Size.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::min(100.0f, std::max(0.0f, percentage)); }

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = {clamp01(midpoint.x), clamp01(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = {clamp01(rate.x), clamp01(rate.y)}; }

Rect ProgressTimer::shownBarArea() const {
    const float alpha = percentage_ / 100;
    float x0, x1, y0, y1;
    shownInterval(midpoint_.x, barChangeRate_.x, alpha, x0, x1);
    shownInterval(midpoint_.y, barChangeRate_.y, alpha, y0, y1);
    const Size& size = getContentSize();
    return {x0 * size.width, y0 * size.height, (x1 - x0) * size.width, (y1 - y0) * size.height};
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    if (sprite_) sprite_->setOpacity(opacity);
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    if (sprite_) sprite_->setColor(color);
}

void ProgressTimer::describe(std::ostream& out) const {
    out << (type_ == Type::Bar ? " bar " : " radial ");
    writeDumpNumber(out, percentage_);
    out << '%';
    if (type_ == Type::Radial && reverseDirection_) out << " reversed";
    if (sprite_ && !sprite_->getPictureName().empty()) {
        out << " picture=";
        writeDumpText(out, sprite_->getPictureName());
    }
}

}  // namespace engine
