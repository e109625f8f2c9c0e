#pragma once

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

// Something a menu can press: an area with a handler called with the item as sender when a
// tap on it completes. A plain item has no picture: give it a content size and it is an
// invisible touch area. Its colour and opacity reach its children (pictures, captions).
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    template <class T>
    static MenuItem* create(T* target, void (T::*handler)(Ref*));

    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(Callback callback);

    // The menu calls these: selected when a touch begins on the item or a moving touch
    // enters it, unselected when that touch ends, is cancelled or leaves it, and activate
    // (after unselected) when a tap completes on it. A subclass overrides them for its own
    // press feedback.
    virtual void selected();
    virtual void unselected();
    virtual void activate();

    bool isSelected() const { return selected_; }
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    template <class T>
    void setTarget(T* target, void (T::*handler)(Ref*));
    bool hasCallback() const { return static_cast<bool>(callback_); }

    // The touch area in the parent's (the menu's) coordinates: the content size placed by
    // position and anchor. Scale is left out on purpose: press animations shrink and pulse
    // a button, and the area under the finger must not shrink with them.
    Rect rect() const;

protected:
    void describe(std::ostream& out) const override;

private:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// A member handler of `target` as a menu callback. The target is not retained: menus live
// inside the screens that handle them.
template <class T>
MenuItem::Callback bindMenuHandler(T* target, void (T::*handler)(Ref*)) {
    if (!target || !handler) return nullptr;
    return [target, handler](Ref* sender) { (target->*handler)(sender); };
}

template <class T>
MenuItem* MenuItem::create(T* target, void (T::*handler)(Ref*)) {
    return create(bindMenuHandler(target, handler));
}

template <class T>
void MenuItem::setTarget(T* target, void (T::*handler)(Ref*)) {
    setCallback(bindMenuHandler(target, handler));
}

}  // namespace engine
