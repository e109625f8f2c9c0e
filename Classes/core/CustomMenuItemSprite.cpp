/*
 * A press plays the click sound, tints the button and starts the click animation; a release starts
 * the second animation and puts the tint back, so the two handlers work as a pair.
 */
#include "core/CustomMenuItemSprite.h"

#include "core/LumoraAnimation.h"

CustomMenuItemSprite* CustomMenuItemSprite::create(engine::Node* normal, engine::Node* selected, Callback callback) {
    return createItem<CustomMenuItemSprite>(normal, selected, std::move(callback));
}

void CustomMenuItemSprite::selected() {
    playClickSoundIfSoundOn();
    setColor(kPressedTint);
    if (LumoraAnimation* animation = LumoraAnimation::createAnim()) animation->clickAnimationWithObject(this, nullptr);
}

void CustomMenuItemSprite::unselected() {
    LumoraAnimation::pombleAnimationWithObject(this);
    setColor(kReleasedTint);
}
