/*
 * Makes a menu item out of a single label node, which becomes its child and sets its size.
 * Disabling the item paints the label in the disabled colour, and enabling it restores the colour
 * saved before.
 */
#include "engine/input/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!label || !initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label) return;
    if (label != label_) {
        if (label->getParent()) return;  // a label shows in one place only
        addChild(label);
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        if (label_) removeChild(label_, true);
        label_ = label;
        enabledColor_ = label->getColor();
        if (!isEnabled()) label_->setColor(disabledColor_);
    }
    // Also reached when the current label is passed again, which refreshes the item's size after
    // the label has changed its own.
    setContentSize(label_->getContentSize());
}

void MenuItemLabel::setDisabledColor(const Color3B& color) {
    disabledColor_ = color;
    if (!isEnabled() && label_) label_->setColor(color);
}

void MenuItemLabel::setEnabled(bool enabled) {
    // Without this check a second disable would save the disabled colour as the enabled one.
    if (enabled == isEnabled()) return;
    if (label_) {
        if (!enabled) enabledColor_ = label_->getColor();
        label_->setColor(enabled ? enabledColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
