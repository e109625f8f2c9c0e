/*
 * Gives menu entries their base behaviour: a callback together with enabled and selected flags,
 * which the selected(), unselected() and setEnabled() calls switch. activate() runs the callback
 * only while the item is enabled and has one, passing the item itself as sender.
 */
#include "engine/input/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    callback_ = std::move(callback);
    enabled_ = true;
    selected_ = false;
    return true;
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The handler may remove the item (or the whole screen); both outlive the call.
    RefHolder hold(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The box is in the parent's coordinates and ignores scale. A 100 x 40 item at (200, 100) with the
// default 0.5 anchor starts at (150, 80).
Rect MenuItem::rect() const {
    const Size& size = getContentSize();
    const Vec2& anchor = getAnchorPoint();
    Vec2 origin = getPosition();
    if (!isIgnoreAnchorPointForPosition()) origin = origin - Vec2(size.width * anchor.x, size.height * anchor.y);
    return {origin.x, origin.y, size.width, size.height};
}

void MenuItem::describe(std::ostream& out) const {
    if (selected_) out << " selected";
    if (!enabled_) out << " disabled";
}

}  // namespace engine
