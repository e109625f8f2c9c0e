#pragma once

#include "engine/input/MenuItemSprite.h"

namespace engine {

// A menu item made from picture files: each named picture becomes a sprite of its state.
// Empty names mean no picture for that state; a named picture that cannot be loaded makes
// `create` refuse, like a missing normal picture.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 Callback callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, Callback callback);
    template <class T>
    static MenuItemImage* create(const std::string& normal, const std::string& selected, T* target,
                                 void (T::*handler)(Ref*)) {
        return create(normal, selected, std::string(), bindMenuHandler(target, handler));
    }

    bool initWithFiles(const std::string& normal, const std::string& selected, const std::string& disabled,
                       Callback callback);
};

}  // namespace engine
