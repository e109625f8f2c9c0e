/*
 * Puts three kinds of menu button through scripted touches and checks what a player would notice:
 * tint, scale, click sound, visible picture and reported tap. A table pairs the factory of a kind
 * with the effects expected of it, so one test body can loop over the kinds and read its
 * expectations from the row. The fixture hangs captioned buttons in a menu on a running screen,
 * and their callback writes taps back into the fixture. Animations are moved on by explicit step()
 * calls before their results are read. Loops that add buttons drop the menu at the end of a pass,
 * so the next kind starts with a new one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CustomMenuItemSprite.h"
#include "core/DimEffectMenuItemSprite.h"
#include "core/LumoraAnimation.h"
#include "core/SoundMenuItemSprite.h"
#include "core/UiKitFixture.h"
#include "engine/actions/Actions.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

constexpr float kDt = 0.01f;
const Vec2 kFirst(200, 300);
const Vec2 kSecond(200, 500);
const Color3B kGrey(160, 160, 160);

using Factory = std::function<MenuItemSprite*(Node* normal, Node* selected, MenuItem::Callback)>;

// One row of expectations: tints means a press turns the button kGrey, squashesAndBreathes means a
// press scales it to 0.85 and a release leaves it pulsing gently around full size.
struct Kind {
    const char* name;
    Factory create;
    bool tints;
    bool squashesAndBreathes;
};

// The order matters to PressingAStandardButtonCancelsItsEntryAnimation, which takes the last row
// by its index 2.
const Kind kKinds[] = {
    {"SoundMenuItemSprite",
     [](Node* n, Node* s, MenuItem::Callback cb) { return SoundMenuItemSprite::create(n, s, std::move(cb)); }, false,
     false},
    {"DimEffectMenuItemSprite",
     [](Node* n, Node* s, MenuItem::Callback cb) { return DimEffectMenuItemSprite::create(n, s, std::move(cb)); }, true,
     false},
    {"CustomMenuItemSprite",
     [](Node* n, Node* s, MenuItem::Callback cb) { return CustomMenuItemSprite::create(n, s, std::move(cb)); }, true,
     true},
};

class ButtonKindsTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
    }

    // A button of the kind at `at`, with a caption, in its own menu on the screen.
    MenuItemSprite* addButton(const Kind& kind, Vec2 at, std::string name, Node* selectedPicture = nullptr) {
        // The name is captured by value because the callback runs long after addButton has
        // returned. The colour is read inside the callback, as that is the only moment that shows
        // whether the button was released before its handler ran.
        MenuItemSprite* button = kind.create(Sprite::create("btn_15.png"), selectedPicture, [this, name](Ref* sender) {
            taps.push_back(name);
            colourAtTap = static_cast<Node*>(sender)->getColor();
        });
        Label* caption = Label::create("OK", "DOVarav_o.ttf", 30);
        caption->setPosition(75, 35);
        // Tag 9 is how captionColour finds the label again.
        button->addChild(caption, 1, 9);
        button->setPosition(at);
        // The first button makes the menu and later ones join it, so two buttons can share one
        // menu and a touch can slide between them.
        if (!menu) {
            menu = Menu::create();
            screen->addChild(menu);
        }
        menu->addChild(button);
        return button;
    }

    // Reads the displayed colour, not the label's own, because the tint is set on the button and
    // reaches the caption through its parent.
    static Color3B captionColour(const Node* button) { return button->getChildByTag(9)->getDisplayedColor(); }

    // The limits are 0.95 to 1.05 with 0.001 to spare for rounding. A button at rest also has a
    // scale of 1, so the single running action is what tells breathing from standing still.
    static bool isBreathing(const Node* button) {
        return button->numberOfRunningActions() == 1 && button->getScaleX() >= 0.949f &&
               button->getScaleX() <= 1.051f && button->getScaleY() >= 0.949f && button->getScaleY() <= 1.051f;
    }

    Layer* screen = nullptr;
    // Not an owning pointer: it must be nulled whenever the menu is removed, or addButton would
    // add to a menu that has left the screen.
    Menu* menu = nullptr;
    std::vector<std::string> taps;
    Color3B colourAtTap;
};

TEST_F(ButtonKindsTest, PressAndReleaseOfEachKindWithTheSoundOnAndOff) {
    for (bool soundOn : {true, false}) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(std::string(kind.name) + (soundOn ? ", sound on" : ", sound off"));
            // The sound is switched off and not on again within the test, so the pass with sound
            // has to come first.
            if (!soundOn) switchSoundOff();
            AudioEngine::getInstance()->clearHistory();
            taps.clear();
            MenuItemSprite* button = addButton(kind, kFirst, "button");

            TouchDriver::down(0, kFirst);
            step(5, kDt);  // the squash takes 0.05 s
            EXPECT_EQ(clickSounds(), soundOn ? 1 : 0);
            Color3B pressed = kind.tints ? kGrey : Color3B::white();
            EXPECT_EQ(button->getColor(), pressed);
            EXPECT_EQ(captionColour(button), pressed);
            EXPECT_FLOAT_EQ(button->getScale(), kind.squashesAndBreathes ? 0.85f : 1.0f);
            EXPECT_TRUE(taps.empty());

            TouchDriver::up(0, kFirst);
            EXPECT_EQ(taps, std::vector<std::string>{"button"});
            EXPECT_EQ(colourAtTap, Color3B::white()) << "released before the handler runs";
            // 60 steps of 0.01 s give the release 0.6 s to play out before the resting state is
            // checked.
            step(60, kDt);
            EXPECT_EQ(captionColour(button), Color3B::white());
            if (kind.squashesAndBreathes) {
                EXPECT_TRUE(isBreathing(button)) << button->getScaleX() << " x " << button->getScaleY();
            } else {
                EXPECT_EQ(button->getScale(), 1);
                EXPECT_EQ(button->numberOfRunningActions(), 0u);
            }
            // The history was cleared before the press, so a count still at 1 means that the
            // release added no second click.
            EXPECT_EQ(clickSounds(), soundOn ? 1 : 0) << "the release is silent";
            // The next kind's button goes to the same spot, where this one would otherwise still
            // lie under the touch.
            menu->removeFromParent();
            menu = nullptr;
        }
    }
}

TEST_F(ButtonKindsTest, ATouchThatLeavesTheButtonReleasesItWithoutATap) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        taps.clear();
        AudioEngine::getInstance()->clearHistory();
        MenuItemSprite* first = addButton(kind, kFirst, "first");
        MenuItemSprite* second = addButton(kind, kSecond, "second");

        TouchDriver::down(0, kFirst);
        step(10, kDt);
        TouchDriver::move(0, kSecond);  // slides onto the other button: that one is pressed
        step(10, kDt);
        // One click for the press on the first button and one for sliding onto the second.
        EXPECT_EQ(clickSounds(), 2);
        EXPECT_EQ(first->getColor(), Color3B::white());
        EXPECT_EQ(second->getColor(), kind.tints ? kGrey : Color3B::white());
        TouchDriver::move(0, Vec2(500, 800));  // and off every button
        // The finger lifts away from both buttons, so neither may report a tap although both were
        // pressed on the way.
        TouchDriver::up(0, Vec2(500, 800));
        step(60, kDt);
        EXPECT_TRUE(taps.empty());
        EXPECT_EQ(second->getColor(), Color3B::white());
        if (kind.squashesAndBreathes) {
            EXPECT_TRUE(isBreathing(first));
            EXPECT_TRUE(isBreathing(second));
        }

        // Uses another touch id and no step between the calls, so the cancel arrives while the
        // press has only just begun.
        TouchDriver::down(1, kFirst);
        TouchDriver::cancel(1, kFirst);
        EXPECT_TRUE(taps.empty()) << "a cancelled touch is no tap";
        menu->removeFromParent();
        menu = nullptr;
    }
}

TEST_F(ButtonKindsTest, ASelectedPictureNeverShows) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        // The selected picture differs from the normal one and is really attached to the button,
        // so the checks below test its visibility and not its absence.
        MenuItemSprite* button = addButton(kind, kFirst, "button", Sprite::create("btn_07.png"));
        TouchDriver::down(0, kFirst);
        EXPECT_TRUE(button->getNormalImage()->isVisible());
        EXPECT_FALSE(button->getSelectedImage()->isVisible());
        TouchDriver::up(0, kFirst);
        EXPECT_TRUE(button->getNormalImage()->isVisible());
        EXPECT_EQ(button->getDisabledImage(), nullptr);
        menu->removeFromParent();
        menu = nullptr;
    }
}

TEST_F(ButtonKindsTest, ADisabledButtonShowsItsNormalPictureAndIsNeverPressed) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        taps.clear();
        AudioEngine::getInstance()->clearHistory();
        MenuItemSprite* button = addButton(kind, kFirst, "button", Sprite::create("btn_07.png"));
        button->setEnabled(false);
        EXPECT_EQ(button->getDisabledImage(), nullptr);
        EXPECT_TRUE(button->getNormalImage()->isVisible());
        TouchDriver::down(0, kFirst);
        // Gives a press the same 0.05 s that a working button needs to reach its full squash, so
        // an unwanted effect would be visible by now.
        step(5, kDt);
        EXPECT_EQ(clickSounds(), 0);
        EXPECT_EQ(button->getColor(), Color3B::white());
        EXPECT_EQ(button->getScale(), 1);
        TouchDriver::up(0, kFirst);
        EXPECT_TRUE(taps.empty());
        EXPECT_TRUE(button->getNormalImage()->isVisible());
        menu->removeFromParent();
        menu = nullptr;
    }
}

TEST_F(ButtonKindsTest, PressingAStandardButtonCancelsItsEntryAnimation) {
    MenuItemSprite* button = addButton(kKinds[2], kFirst, "button");
    bool entryEnded = false;
    // The flag is set only if the jelly runs to its end, so it shows later whether the press
    // stopped the animation for good.
    LumoraAnimation::jellyAnimationWithObject(button, CallFuncN::create([&entryEnded](Node*) { entryEnded = true; }),
                                              0.1f);
    step(20, kDt);  // in the middle of the jelly
    TouchDriver::down(0, kFirst);
    step(5, kDt);
    EXPECT_FLOAT_EQ(button->getScale(), 0.85f);
    // While held, the button does not rest at 0.85 but pulses between 0.83 and 0.87; the 0.001
    // allows for rounding.
    step(20, kDt);
    EXPECT_GE(button->getScale(), 0.83f - 0.001f) << "pulsing";
    EXPECT_LE(button->getScale(), 0.87f + 0.001f) << "pulsing";
    TouchDriver::up(0, kFirst);
    step(100, kDt);
    // 125 steps, or 1.25 s, have passed since the press and the entry callback has still not run.
    EXPECT_FALSE(entryEnded);
    EXPECT_TRUE(isBreathing(button));
}

TEST_F(ButtonKindsTest, AButtonWithoutAPictureIsNotMade) {
    for (const Kind& kind : kKinds) EXPECT_EQ(kind.create(nullptr, nullptr, nullptr), nullptr) << kind.name;
    // A sprite made from a missing file must lead to the same null result as passing no picture at
    // all.
    EXPECT_EQ(CustomMenuItemSprite::create(Sprite::create("no_such_picture.png"), nullptr, nullptr), nullptr);
}

}  // namespace
