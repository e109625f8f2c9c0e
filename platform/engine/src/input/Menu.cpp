/*
 * A layer that turns one touch at a time into selection and activation of its item children, and
 * can lay them out in a centred column or row. onTouchBegan accepts a touch on an item,
 * onTouchMoved shifts the selection as the touch moves, and onTouchEnded activates the selected
 * item if the touch ends on it. tracking_ and selectedItem_ carry this state between the calls.
 * dropTrackedTouch clears it without activation when the touch is cancelled, the menu exits or is
 * switched off, or the selected item is removed.
 */
#include "engine/input/Menu.h"

#include "engine/input/MenuItem.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(std::initializer_list<MenuItem*> items) { return createWithItems(std::vector<MenuItem*>(items)); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithItems(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(TouchDispatcher::kMenuHandlerPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::setTouchEnabled(bool enabled) {
    // Dropped first, so no item stays selected once touches are off.
    if (!enabled) dropTrackedTouch();
    Layer::setTouchEnabled(enabled);
}

void Menu::onExit() {
    dropTrackedTouch();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == selectedItem_.get()) dropTrackedTouch();
    Layer::removeChild(child, cleanup);
}

// --- touch logic ---

bool Menu::onTouchBegan(Touch* touch) {
    // A second touch is refused while one is tracked.
    if (tracking_ || !isVisibleOnScreen() || !enabled_) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    // The item's hook may let go of the menu, so the menu is held until the method returns.
    RefHolder hold(this);
    tracking_ = true;
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* item = itemForTouch(touch);
    // Both are null while the touch moves outside the items. tracking_ stays true then, so the
    // touch can come back and select an item again.
    if (item == selectedItem_.get()) return;
    RefHolder hold(this);
    RefPtr<MenuItem> left = selectedItem_;
    // Set before unselected() runs, so the test after it can tell whether the hook changed the
    // selection.
    selectedItem_ = item;
    if (left) left->unselected();
    // The hook of the item left may have changed the menu; select only what still stands.
    if (item && selectedItem_.get() == item) item->selected();
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_) return;
    RefHolder hold(this);
    RefPtr<MenuItem> item = selectedItem_;
    bool endsOnItem = item && itemForTouch(touch) == item.get();
    // Wait for the next touch before any hook runs: a handler may switch the menu off and on.
    tracking_ = false;
    selectedItem_ = nullptr;
    if (!item) return;
    item->unselected();
    // enabled_ is read after unselected(), so a hook that disables the menu also prevents the
    // activation.
    if (endsOnItem && enabled_) item->activate();
}

void Menu::onTouchCancelled(Touch*) { dropTrackedTouch(); }

void Menu::dropTrackedTouch() {
    if (!tracking_) return;
    RefPtr<MenuItem> item = selectedItem_;
    // Cleared before the hook, so a call that comes back here from unselected() returns at once.
    tracking_ = false;
    selectedItem_ = nullptr;
    if (item) item->unselected();
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    // Where items overlap, the first in child order gets the touch.
    for (MenuItem* item : items())
        if (item->isVisible() && item->isEnabled() && hasArea(item) && item->rect().containsPoint(local)) return item;
    return nullptr;
}

bool Menu::hasArea(const MenuItem* item) {
    // The hit area ignores scale, but an item shrunk to nothing (a button waiting at scale 0
    // for its entry animation) is not on the screen at all.
    return item->getScaleX() != 0 && item->getScaleY() != 0;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child)) found.push_back(item);
    return found;
}

// --- layout ---

void Menu::alignItemsVerticallyWithPadding(float padding) {
    std::vector<MenuItem*> list = items();
    if (list.empty()) return;
    // Starts at minus one padding because the loop adds one per item, while only the gaps between
    // items count. Heights 20 and 40 with padding 10 give 70, which puts the centres at y 25 and
    // -15.
    float height = -padding;
    for (MenuItem* item : list) height += item->getContentSize().height * item->getScaleY() + padding;
    float top = height / 2;
    for (MenuItem* item : list) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, top - h / 2);
        top -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    std::vector<MenuItem*> list = items();
    if (list.empty()) return;
    // The same sum from left to right: widths 20 and 40 with padding 10 put the centres at x -25
    // and 15.
    float width = -padding;
    for (MenuItem* item : list) width += item->getContentSize().width * item->getScaleX() + padding;
    float left = -width / 2;
    for (MenuItem* item : list) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(left + w / 2, 0);
        left += w + padding;
    }
}

void Menu::describe(std::ostream& out) const {
    if (!enabled_) out << " disabled";
    if (!isTouchEnabled()) out << " touch=off";
}

}  // namespace engine
