/*
 * Tests a keyboard of three keys inside the game fixture: its layout, what a tap reports and the
 * two ways of holding keys back. A tap goes through the touch driver to a menu item, and its
 * effects are read from log.calls and soundsPlayed(). A locked keyboard still makes the tap sound
 * and only withholds the report, while disabled keys do not react to a touch. A lock ends after
 * the time given to setLocked(), or at once through unlocked().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "game/GameFixture.h"
#include "game/KeyBoard3.h"
#include "support/TouchDriver.h"

namespace {

using game_testing::GameFixture;
using testing_support::TouchDriver;

class KeyBoard3Test : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        keyboard = KeyBoard3::create();
        screen->addChild(keyboard, 3);
    }

    engine::MenuItemSprite* key(int number) const {
        // The menu tags each key with its own number, 1 to 3.
        return dynamic_cast<engine::MenuItemSprite*>(
            keyboard->getChildByTag(KeyBoard3::kKeyMenuTag)->getChildByTag(number));
    }

    void tapKey(int number) {
        engine::Node* item = key(number);
        // An item's position is its lower left corner, as its anchor is (0, 0), and keyboard and
        // menu stand at (0, 0) too, so adding half the size gives a point the touch can use
        // unconverted.
        engine::Vec2 centre =
            item->getPosition() + engine::Vec2(item->getContentSize().width / 2, item->getContentSize().height / 2);
        TouchDriver::tap(centre);
        step();
    }

    KeyBoard3* keyboard = nullptr;
};

TEST_F(KeyBoard3Test, KeysStandInARowOverTheCutBase) {
    EXPECT_EQ(keyboard->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(keyboard->getContentSize(), engine::Size(640, 226));
    std::vector<std::string> pictures;
    // Joins picture and z order in child order; the key menu has no picture and so appears as a
    // bare @2 between base and paper.
    for (engine::Node* child : keyboard->getChildren())
        pictures.push_back(pictureOf(child) + "@" + std::to_string(child->getZOrder()));
    EXPECT_EQ(pictures, (std::vector<std::string>{"keyboard_base.png@1", "@2", "keyboard_silverpaper.png@3"}));
    auto* base = dynamic_cast<engine::Sprite*>(keyboard->getChildren()[0]);
    EXPECT_EQ(base->getTextureRect(), engine::Rect(0, 0, 640, 226));
    EXPECT_EQ(base->getAnchorPoint(), engine::Vec2(0, 0));
    engine::Node* menu = keyboard->getChildren()[1];
    EXPECT_EQ(menu->getTag(), KeyBoard3::kKeyMenuTag);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    auto* paper = dynamic_cast<engine::Sprite*>(keyboard->getChildren()[2]);
    EXPECT_EQ(paper->getTextureRect(), engine::Rect(0, 0, 640, 60));
    EXPECT_EQ(paper->getAnchorPoint(), engine::Vec2(0, 0));

    const float expectedX[] = {15, 223, 431};  // each next key: + key width (194) + 14
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        engine::MenuItemSprite* item = key(number);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getPosition(), engine::Vec2(expectedX[number - 1], 5));
        EXPECT_EQ(item->getAnchorPoint(), engine::Vec2(0, 0));
        EXPECT_EQ(pictureOf(item->getNormalImage()), "keyboard_key1.png");
        EXPECT_EQ(pictureOf(item->getSelectedImage()), "keyboard_key2.png");
        // Both faces are checked because each has a symbol of its own; a symbol on one face alone
        // would vanish when the item changes face.
        for (engine::Node* face : {item->getNormalImage(), item->getSelectedImage()}) {
            ASSERT_EQ(face->getChildrenCount(), 1u);
            engine::Node* symbol = face->getChildren()[0];
            EXPECT_EQ(pictureOf(symbol), "keyboard_hint" + std::to_string(number) + ".png");
            EXPECT_EQ(symbol->getPosition(), engine::Vec2(97, 111));
        }
    }
}

TEST_F(KeyBoard3Test, TapReportsTheKeyWithASound) {
    tapKey(2);
    tapKey(3);
    tapKey(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"key 2 value 0", "key 3 value 0", "key 1 value 0"}));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>(3, "sfx_keyTapSuccess2.wav"));
}

TEST_F(KeyBoard3Test, LockedKeySoundsButReportsNothing) {
    // The argument is the time in seconds until the keys unlock, long enough to outlast the step
    // in tapKey().
    keyboard->setLocked(5);
    tapKey(1);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"sfx_keyTapSuccess2.wav"});
}

TEST_F(KeyBoard3Test, DisabledKeysDoNothingAtAll) {
    keyboard->setBtnEnable(false);
    // Down and up are sent apart here so that the pressed state can be looked at in between.
    TouchDriver::down(0, key(1)->getPosition() + engine::Vec2(50, 50));
    EXPECT_FALSE(key(1)->isSelected());
    TouchDriver::up(0, key(1)->getPosition() + engine::Vec2(50, 50));
    step();
    EXPECT_TRUE(log.calls.empty());
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_FALSE(keyboard->isLocked());

    keyboard->setBtnEnable(true);
    tapKey(1);
    EXPECT_EQ(log.calls, std::vector<std::string>{"key 1 value 0"});
}

TEST_F(KeyBoard3Test, SoundSwitchOffSilencesTheTap) {
    // This switch also covers the tap sound, so the key is still reported while the sound list
    // stays empty.
    UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
    tapKey(3);
    EXPECT_EQ(log.calls, std::vector<std::string>{"key 3 value 0"});
    EXPECT_TRUE(soundsPlayed().empty());
}

TEST_F(KeyBoard3Test, TheEarliestUnlockWinsAndDropsTheOthers) {
    // Either order must unlock after 1 second: the keyboard is still locked at 0.9 and open at
    // 1.1. With no action left running, the 100 second unlock is gone and cannot end a later lock.
    const float orders[][2] = {{100, 1}, {1, 100}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order[0]);
        keyboard->setLocked(order[0]);
        keyboard->setLocked(order[1]);
        EXPECT_TRUE(keyboard->isLocked());
        run(0.9f);
        EXPECT_TRUE(keyboard->isLocked());
        run(0.2f);
        EXPECT_FALSE(keyboard->isLocked());
        EXPECT_EQ(keyboard->numberOfRunningActions(), 0u);
    }
}

TEST_F(KeyBoard3Test, UnlockAtOnceDropsEveryPendingUnlock) {
    keyboard->setLocked(1000);
    keyboard->unlocked();
    EXPECT_FALSE(keyboard->isLocked());
    EXPECT_EQ(keyboard->numberOfRunningActions(), 0u);
    tapKey(2);
    EXPECT_EQ(log.calls, std::vector<std::string>{"key 2 value 0"});

    // On an unlocked keyboard it stops whatever runs on the node, and stays unlocked.
    keyboard->runAction(engine::MoveBy::create(5, engine::Vec2(0, 10)));
    keyboard->unlocked();
    EXPECT_FALSE(keyboard->isLocked());
    EXPECT_EQ(keyboard->numberOfRunningActions(), 0u);
}

}  // namespace
