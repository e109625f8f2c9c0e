#pragma once

#include "engine/input/MenuItemSprite.h"

// The button base: a press plays the click sound while the player's sound switch is on.
// The engine item's own selection handling is left out on purpose, so no selected picture
// ever shows, and no disabled picture is ever used: a disabled button shows its normal
// picture and the menu simply stops selecting it.
class SoundMenuItemSprite : public engine::MenuItemSprite {
public:
    static constexpr const char* kClickSound = "sfx_UI_btn.wav";
    // The tints of the kinds that dim while pressed; they reach the pictures and captions.
    static constexpr engine::Color3B kPressedTint{160, 160, 160};
    static constexpr engine::Color3B kReleasedTint{255, 255, 255};

    // Null when the normal picture is missing.
    static SoundMenuItemSprite* create(engine::Node* normal, engine::Node* selected, Callback callback);
    template <class T>
    static SoundMenuItemSprite* create(engine::Node* normal, engine::Node* selected, T* target,
                                       void (T::*handler)(engine::Ref*)) {
        return create(normal, selected, engine::bindMenuHandler(target, handler));
    }

    // Hands the pictures and the handler to the engine item, never a disabled picture.
    virtual bool initWithNormalSprite(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                      Callback callback);

    void selected() override;
    void unselected() override;

protected:
    template <class T>
    static T* createItem(engine::Node* normal, engine::Node* selected, Callback callback) {
        auto* item = new T();
        if (!item->initWithNormalSprite(normal, selected, nullptr, std::move(callback))) {
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }

    static void playClickSoundIfSoundOn();
    void describe(std::ostream& out) const override;
};
