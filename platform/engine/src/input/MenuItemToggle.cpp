/*
 * Cycles through a list of menu items, showing one at a time as its child. Each activation moves
 * to the next sub-item and then runs the toggle's own callback; the sub-items' callbacks are not
 * run here. show() does the swapping and gives the toggle the size of the item shown.
 */
#include "engine/input/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::create(std::initializer_list<MenuItem*> items, Callback callback) {
    return createWithItems(std::vector<MenuItem*>(items), std::move(callback));
}

MenuItemToggle* MenuItemToggle::createWithItems(const std::vector<MenuItem*>& items, Callback callback) {
    auto* toggle = new MenuItemToggle();
    if (!toggle->initWithItems(items, std::move(callback))) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) addSubItem(item);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item || item->getParent()) return;
    subItems_.emplace_back(item);
    // The first item appears at once; later ones wait in the list without a parent until show()
    // picks them.
    if (subItems_.size() == 1) show(0);
}

MenuItem* MenuItemToggle::getSubItem(std::size_t index) const {
    return index < subItems_.size() ? subItems_[index].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
    if (index >= subItems_.size() || (index == selectedIndex_ && shown_)) return;
    show(index);
}

// The index must already be valid, which the callers see to.
void MenuItemToggle::show(std::size_t index) {
    // The sub-items are kept by the toggle; the one not shown keeps its actions.
    if (shown_) removeChild(shown_, false);
    selectedIndex_ = index;
    shown_ = subItems_[index].get();
    addChild(shown_);
    const Size& size = shown_->getContentSize();
    setContentSize(size);
    // With the default 0.5 anchor, a sub-item placed at the centre fills the toggle exactly.
    shown_->setPosition(size.width / 2, size.height / 2);
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (shown_) shown_->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (shown_) shown_->unselected();
}

void MenuItemToggle::activate() {
    // The step comes before the callback, so the handler reads the new index. With three items,
    // index 2 wraps to 0.
    if (isEnabled() && !subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are switched too, so that they match the toggle when their turn comes.
    for (auto& item : subItems_) item->setEnabled(enabled);
}

void MenuItemToggle::describe(std::ostream& out) const {
    MenuItem::describe(out);
    out << " index=" << selectedIndex_;
}

}  // namespace engine
