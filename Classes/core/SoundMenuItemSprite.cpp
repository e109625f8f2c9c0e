/*
 * Builds the button through the shared createItem template and answers a press with a click sound,
 * reading the player's sound switch at that moment, so a change of the switch takes effect on the
 * next press.
 */
#include "core/SoundMenuItemSprite.h"

#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/DumpText.h"

SoundMenuItemSprite* SoundMenuItemSprite::create(engine::Node* normal, engine::Node* selected, Callback callback) {
    return createItem<SoundMenuItemSprite>(normal, selected, std::move(callback));
}

bool SoundMenuItemSprite::initWithNormalSprite(engine::Node* normal, engine::Node* selected, engine::Node* /*disabled*/,
                                               Callback callback) {
    return initWithNormalImage(normal, selected, nullptr, std::move(callback));
}

void SoundMenuItemSprite::selected() { playClickSoundIfSoundOn(); }

// Empty because selected() changes nothing that a release would have to undo.
void SoundMenuItemSprite::unselected() {}

void SoundMenuItemSprite::playClickSoundIfSoundOn() {
    if (UserInfo::sharedInfo()->isBackgroundMusicPlaying()) engine::AudioEngine::getInstance()->playEffect(kClickSound);
}

void SoundMenuItemSprite::describe(std::ostream& out) const {
    engine::MenuItemSprite::describe(out);
    // White is the untinted state, so the dump names a tint only when it differs.
    if (getColor() != engine::Color3B::white()) {
        out << " tint=";
        engine::writeDumpColor(out, getColor());
    }
}
