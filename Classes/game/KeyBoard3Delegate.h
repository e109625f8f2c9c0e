#pragma once

namespace engine {
class Ref;
}

// What the three-key keyboard needs of the play screen, its parent.
class KeyBoard3Delegate {
public:
    virtual ~KeyBoard3Delegate() = default;
    // A key was tapped while the keyboard was unlocked. `sender` is the key's menu item,
    // whose tag is the key number 1, 2 or 3; `value` is always 0.
    virtual void objectsCallback(engine::Ref* sender, int value) = 0;
};
