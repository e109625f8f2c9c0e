/*
 * Shows a menu item through up to three child nodes, one each for the normal, selected and
 * disabled states. The setters all go through replaceImage(), and any change of picture or state
 * ends in updateImagesVisibility(), which picks the one to show. The item takes its size from the
 * normal picture alone.
 */
#include "engine/input/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithNormalImage(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithNormalImage(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!normal || !initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normalImage_, image);
    if (normalImage_) setContentSize(normalImage_->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selectedImage_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabledImage_, image); }

// The slot is passed by reference, so one routine serves all three pictures. Null empties the
// slot. A node that already has a parent is refused, and the old picture stays.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) return;
    if (image && image->getParent()) return;  // a picture shows in one place only
    if (image) {
        addChild(image);
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // A state without its own picture falls back to the normal one. An item that is both selected
    // and disabled shows the disabled picture, or the normal one if there is none, but not the
    // selected one.
    bool showDisabled = !isEnabled() && disabledImage_;
    bool showSelected = isEnabled() && isSelected() && selectedImage_;
    if (normalImage_) normalImage_->setVisible(!showDisabled && !showSelected);
    if (selectedImage_) selectedImage_->setVisible(showSelected);
    if (disabledImage_) disabledImage_->setVisible(showDisabled);
}

}  // namespace engine
