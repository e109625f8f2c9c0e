#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;
class Touch;

// A layer of menu items that turns taps into their handlers. It stands at (0, 0) with the
// window's size, takes touches one by one at TouchDispatcher::kMenuHandlerPriority and
// swallows the touches it claims.
//
// Touch logic (public and virtual so that a subclass can run it around its own rules):
// - began: claims the touch only while the menu waits for a touch, is visible with all its
//   ancestors and is enabled, and the touch hits an enabled, visible item (the first of its
//   children, in drawing order, i.e. in the order added for equal z-orders, whose rect
//   holds the touch); that item is selected;
// - moved: the selection follows the finger from item to item (none off the items);
// - ended: the selected item is unselected, then activated (its handler runs) only when the
//   touch ends on it and the menu is still enabled;
// - cancelled: the selected item is unselected, no handler.
// A menu whose touches are switched off, or that leaves the stage, during a touch drops it
// like a cancelled one, so it waits for a new touch when it comes back.
class Menu : public Layer {
public:
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    bool init() override { return initWithItems({}); }
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A menu that is off takes no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setHandlerPriority(int priority) { setTouchPriority(priority); }
    int getHandlerPriority() const { return getTouchPriority(); }

    bool isTrackingTouch() const { return tracking_; }
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void setTouchEnabled(bool enabled) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    // Lays the items out in a column (row) centred on the menu's origin, in drawing order,
    // top to bottom (left to right), by their scaled sizes.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

protected:
    static constexpr float kDefaultPadding = 5;

    // The enabled, visible item under the touch, or null.
    // An item at scale 0 on either axis is never hit.
    virtual MenuItem* itemForTouch(const Touch* touch) const;
    // Unselects the selected item without activating it and waits for a new touch.
    void dropTrackedTouch();
    void describe(std::ostream& out) const override;

private:
    static bool hasArea(const MenuItem* item);
    std::vector<MenuItem*> items() const;

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
