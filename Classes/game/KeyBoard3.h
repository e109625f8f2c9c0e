#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}  // namespace engine

class KeyBoard3Delegate;

// The play screen's on-screen keyboard: keys 1, 2 and 3 from left to right over a base
// picture. A tap on a key reports it to the play screen (its parent, a KeyBoard3Delegate)
// unless the keyboard is locked; a locked keyboard still sounds the tap. Switching the key
// menu off makes the keys deaf altogether.
class KeyBoard3 : public engine::Node {
public:
    static constexpr int kKeyMenuTag = 99;
    static constexpr int kKeyCount = 3;
    static constexpr float kBaseHeight = 226;
    static constexpr float kSilverPaperHeight = 60;

    // Null only when the node cannot be set up.
    static KeyBoard3* create();
    bool init() override;

    // The handler of all three keys; the sender is the key's menu item, tagged with its number.
    void onPressedCallback(engine::Ref* sender);
    // Locks now and unlocks after `seconds`; an unlock already pending stays pending, so
    // the earliest one wins.
    void setLocked(float seconds);
    // Unlocks at once and drops every pending unlock.
    void unlocked();
    void setBtnEnable(bool enable);
    bool isLocked() const { return locked_; }

private:
    void addKeys();
    engine::Node* makeKeyFace(const char* face, int key) const;
    // The parent the keyboard reports to; null when it is not a play screen.
    KeyBoard3Delegate* screen() const;

    bool locked_ = false;
};
