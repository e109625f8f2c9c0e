#pragma once

#include "core/SoundMenuItemSprite.h"

// A button with the click sound and a grey tint while pressed.
class DimEffectMenuItemSprite : public SoundMenuItemSprite {
public:
    static DimEffectMenuItemSprite* create(engine::Node* normal, engine::Node* selected, Callback callback);
    template <class T>
    static DimEffectMenuItemSprite* create(engine::Node* normal, engine::Node* selected, T* target,
                                           void (T::*handler)(engine::Ref*)) {
        return create(normal, selected, engine::bindMenuHandler(target, handler));
    }

    void selected() override;
    void unselected() override;
};
