/*
 * A press plays the click sound and tints the button, and a release restores the tint; neither
 * starts an animation, unlike CustomMenuItemSprite.
 */
#include "core/DimEffectMenuItemSprite.h"

DimEffectMenuItemSprite* DimEffectMenuItemSprite::create(engine::Node* normal, engine::Node* selected,
                                                         Callback callback) {
    return createItem<DimEffectMenuItemSprite>(normal, selected, std::move(callback));
}

void DimEffectMenuItemSprite::selected() {
    playClickSoundIfSoundOn();
    setColor(kPressedTint);
}

void DimEffectMenuItemSprite::unselected() { setColor(kReleasedTint); }
