#pragma once

#include "core/SoundMenuItemSprite.h"

// The standard button: click sound, a grey tint and a squash-and-pulse while pressed; on
// release it breathes around its full size and the tint goes back to white. A press stops
// whatever the button was running (an entry animation included).
class CustomMenuItemSprite : public SoundMenuItemSprite {
public:
    static CustomMenuItemSprite* create(engine::Node* normal, engine::Node* selected, Callback callback);
    template <class T>
    static CustomMenuItemSprite* create(engine::Node* normal, engine::Node* selected, T* target,
                                        void (T::*handler)(engine::Ref*)) {
        return create(normal, selected, engine::bindMenuHandler(target, handler));
    }

    void selected() override;
    void unselected() override;
};
