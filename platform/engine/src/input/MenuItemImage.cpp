/*
 * Builds a menu item from picture names: each named picture is loaded as a sprite, and the sprites
 * go to initWithNormalImage(). Only the normal picture is required; an empty name for the selected
 * or disabled one passes null, so that state has no picture of its own.
 */
#include "engine/input/MenuItemImage.h"

#include "engine/pictures/Sprite.h"

namespace engine {

namespace {

// False only when a picture was named and could not be loaded.
bool loadPicture(const std::string& name, Sprite*& picture) {
    picture = name.empty() ? nullptr : Sprite::create(name);
    return name.empty() || picture;
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, Callback callback) {
    return create(normal, selected, std::string(), std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Callback callback) {
    auto* item = new MenuItemImage();
    if (!item->initWithFiles(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normal, const std::string& selected,
                                  const std::string& disabled, Callback callback) {
    Sprite* normalPicture = nullptr;
    Sprite* selectedPicture = nullptr;
    Sprite* disabledPicture = nullptr;
    // The chain stops at the first picture that fails. Nothing has been attached to the item by
    // then, so create() can delete it and return null.
    if (normal.empty() || !loadPicture(normal, normalPicture) || !loadPicture(selected, selectedPicture) ||
        !loadPicture(disabled, disabledPicture))
        return false;
    return initWithNormalImage(normalPicture, selectedPicture, disabledPicture, std::move(callback));
}

}  // namespace engine
