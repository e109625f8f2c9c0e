/*
 * Stacks a base picture, a menu of three keys and a strip of silver paper, and forwards key taps
 * to the parent node. A tap first sounds, then is dropped if the keyboard is locked, and otherwise
 * reaches the parent through screen(). The lock is a flag cleared by a delayed action, while
 * setBtnEnable works on the menu and leaves that flag alone.
 */
#include "game/KeyBoard3.h"

#include <cstdio>

#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/pictures/Sprite.h"
#include "game/KeyBoard3Delegate.h"

namespace {

constexpr float kFirstKeyX = 15;
constexpr float kKeyGap = 14;
constexpr float kKeyY = 5;
constexpr float kSymbolRaise = 11;

// The top `height` points of a picture, anchored at its lower left corner.
engine::Sprite* topOfPicture(const char* file, float height) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) return nullptr;
    sprite->setTextureRect(engine::Rect(0, 0, sprite->getContentSize().width, height));
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setPosition(0, 0);
    return sprite;
}

}  // namespace

KeyBoard3* KeyBoard3::create() { return engine::createAutoreleased<KeyBoard3>(); }

bool KeyBoard3::init() {
    if (!Node::init()) return false;
    locked_ = false;
    if (engine::Sprite* base = topOfPicture("keyboard_base.png", kBaseHeight)) {
        addChild(base, 1);
        // The node takes the size of the cropped base; without a base picture its size is left as
        // it was.
        setContentSize(base->getContentSize());
    }
    // Depth 3 puts the paper over the keys at 2 and the base at 1.
    if (engine::Sprite* paper = topOfPicture("keyboard_silverpaper.png", kSilverPaperHeight)) addChild(paper, 3);
    addKeys();
    return true;
}

// Key 2 takes its symbol from keyboard_hint2.png. A missing symbol leaves a plain key, but a
// missing face gives null.
engine::Node* KeyBoard3::makeKeyFace(const char* face, int key) const {
    engine::Sprite* picture = engine::Sprite::create(face);
    if (!picture) return nullptr;
    char symbolFile[32];
    std::snprintf(symbolFile, sizeof symbolFile, "keyboard_hint%d.png", key);
    if (engine::Sprite* symbol = engine::Sprite::create(symbolFile)) {
        const engine::Size& size = picture->getContentSize();
        symbol->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        symbol->setPosition(size.width / 2, size.height / 2 + kSymbolRaise);
        picture->addChild(symbol);
    }
    return picture;
}

void KeyBoard3::addKeys() {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    float x = kFirstKeyX;
    for (int key = 1; key <= kKeyCount; ++key) {
        engine::Node* normal = makeKeyFace("keyboard_key1.png", key);
        engine::Node* pressed = makeKeyFace("keyboard_key2.png", key);
        auto* item = engine::MenuItemSprite::create(normal, pressed, this, &KeyBoard3::onPressedCallback);
        if (!item) {
            engine::log("KeyBoard3: key %d has no picture", key);
            // x has not moved on yet, so the next key takes the place of the missing one and keeps
            // its own number.
            continue;
        }
        item->setAnchorPoint(engine::Vec2(0, 0));
        item->setPosition(x, kKeyY);
        item->setTag(key);
        menu->addChild(item);
        // Rounds down to whole points: a first key 190.5 wide gives 15 + 190.5 + 14 = 219.5, so
        // the next starts at 219.
        x = static_cast<float>(static_cast<int>(x + item->getContentSize().width + kKeyGap));
    }
    addChild(menu, 2, kKeyMenuTag);
}

void KeyBoard3::onPressedCallback(engine::Ref* sender) {
    // The tap sound depends on the background music playing, not on the lock.
    if (UserInfo::sharedInfo()->isBackgroundMusicPlaying()) {
        engine::AudioEngine::getInstance()->playEffect("sfx_keyTapSuccess2.wav");
    }
    if (locked_) return;
    if (KeyBoard3Delegate* delegate = screen()) delegate->objectsCallback(sender, 0);
}

// Looked up at each tap, so the keyboard can change parents; without a parent the result is null
// too.
KeyBoard3Delegate* KeyBoard3::screen() const { return dynamic_cast<KeyBoard3Delegate*>(getParent()); }

void KeyBoard3::setLocked(float seconds) {
    locked_ = true;
    // Each call adds its own timer. Locking for 5 seconds and then for 1 unlocks after 1, as
    // unlocked() also stops the longer timer.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(seconds), engine::CallFunc::create(this, &KeyBoard3::unlocked)}));
}

void KeyBoard3::unlocked() {
    // This stops every action on the node, so an unrelated animation run on the keyboard itself
    // would end here too.
    stopAllActions();
    locked_ = false;
}

void KeyBoard3::setBtnEnable(bool enable) {
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kKeyMenuTag))) menu->setTouchEnabled(enable);
}
