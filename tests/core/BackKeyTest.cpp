#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "core/CustomMenuItemSprite.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/KeyPadDelegate.h"
#include "core/UiKitFixture.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/input/Input.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

// The question's box is 540 x 400, centred: NO, YES and the cross lie here on the window.
const Vec2 kNoButton(220, 375);
const Vec2 kYesButton(415, 375);
const Vec2 kCloseCross(565, 655);
constexpr const char* kKillKey = "shouldKillAndroidApp";

class BackKeyTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
        // Injected keys reach the code under test only through this registration.
        director()->getKeypadDispatcher()->addDelegate(KeyPadDelegate::create());
    }

    HorizontalButtonsAlert* question() const {
        // Gives null both when nothing carries the tag and when the node that does is of another
        // type.
        return dynamic_cast<HorizontalButtonsAlert*>(screen->getChildByTag(KeyPadDelegate::kTagBackKeyAlert));
    }
    int questionsOnScreen() const {
        int count = 0;
        // Counts by type rather than by tag, so a second question under a different tag would be
        // noticed too.
        for (Node* child : screen->getChildren())
            if (dynamic_cast<HorizontalButtonsAlert*>(child)) ++count;
        return count;
    }
    // Back pressed, and the question's entry over so its buttons can be hit.
    void pressBackAndWait() {
        injectBackKey();
        // 150 passes of 0.01 s make 1.5 s.
        step(150, 0.01f);
    }
    static KeyValueStore* store() { return KeyValueStore::getInstance(); }

    Layer* screen = nullptr;
};

TEST_F(BackKeyTest, BackAsksWhetherToLeaveOnTheCurrentScreen) {
    // No time passes before the checks: the question must be on the screen as soon as the key is
    // handled.
    injectBackKey();
    HorizontalButtonsAlert* box = question();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getZOrder(), 10001);
    EXPECT_EQ(box->getPosition(), Vec2(0, 0));
    EXPECT_EQ(box->getTitleLabel()->getString(), "Notice");
    EXPECT_EQ(box->getContentLabel()->getString(), "Do you want to leave the game?");
    EXPECT_EQ(box->getContentLabel()->getPosition(), Vec2(270, 200));
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "");
    Menu* menu = box->getMenu();
    auto caption = [menu](int tag) {
        // Reads the button's last child as its caption, so a label must stay the last thing added
        // to each button.
        return static_cast<Label*>(menu->getChildByTag(tag)->getChildren().back())->getString();
    };
    EXPECT_EQ(caption(KeyPadDelegate::kTagNoButton), "No");
    EXPECT_EQ(caption(KeyPadDelegate::kTagYesButton), "Yes");
}

TEST_F(BackKeyTest, OneQuestionOnlyHoweverOftenBackIsPressed) {
    injectBackKey();
    injectBackKey();
    // Covers a repeat in the same pass as well as one 0.1 s later, while the box is still
    // entering.
    step(10, 0.01f);
    injectBackKey();
    EXPECT_EQ(questionsOnScreen(), 1);
}

TEST_F(BackKeyTest, BackIsIgnoredWhileTheScreenHoldsTheDailyBonusPopup) {
    // A plain layer will do, since the tag is what stands for the popup here.
    screen->addChild(Layer::create(), 10000, GameApplication::kTagLoginBonus);
    injectBackKey();
    EXPECT_EQ(questionsOnScreen(), 0);
    EXPECT_EQ(screen->getChildrenCount(), 1u);
}

TEST_F(BackKeyTest, TheQuestionGoesOnTheFirstChildOfTheRunningScene) {
    Layer* above = Layer::create();
    // The higher z-order puts this layer in front, which shows that the question goes to the first
    // child and not to the topmost one.
    director()->getRunningScene()->addChild(above, 5);
    injectBackKey();
    EXPECT_NE(question(), nullptr);
    EXPECT_EQ(above->getChildrenCount(), 0u);
}

TEST_F(BackKeyTest, BackWithoutAScreenDoesNothing) {
    // Two cases follow: the running scene having lost its only child, and a fresh scene that never
    // had one.
    screen->removeFromParent();
    injectBackKey();
    director()->replaceScene(Scene::create());
    step(1, 0);
    injectBackKey();
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(BackKeyTest, TheScreenUnderTheQuestionKeepsRunning) {
    int taps = 0;
    auto* button = CustomMenuItemSprite::create(Sprite::create("btn_15.png"), nullptr, [&taps](Ref*) { ++taps; });
    button->setPosition(100, 900);
    Menu* menu = Menu::create({button});
    screen->addChild(menu);
    Node* piece = Node::create();
    screen->addChild(piece);
    // The wait below covers 1.5 s of this 10 s move, about 15 of its 100 units, so a paused screen
    // would show as a position of 0.
    piece->runAction(MoveBy::create(10, Vec2(100, 0)));
    pressBackAndWait();
    TouchDriver::tap(Vec2(100, 900));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_GT(piece->getPositionX(), 0);
}

TEST_F(BackKeyTest, YesQuitsTheAppOnceThenOnlySendsItToTheBackground) {
    struct Case {
        const char* name;
        int stored;  // -1: never stored
        int storedAfter;
    };
    // Without a Java side no social-network login is under way.
    const Case cases[] = {
        {"first time ever: quit", -1, 1},
        {"flag 0: quit", 0, 1},
        {"flag 1: to the background", 1, 1},
        {"another value: to the background", 2, 2},
    };
    for (const Case& c : cases) {
        // Each row leaves a value behind, so the key is removed first; otherwise the row for
        // "never stored" would find what an earlier one wrote.
        store()->removeKey(kKillKey);
        if (c.stored >= 0) store()->setInt(kKillKey, c.stored);
        pressBackAndWait();
        ASSERT_NE(question(), nullptr) << c.name;
        TouchDriver::tap(kYesButton);
        EXPECT_EQ(question(), nullptr) << c.name << ": the box is gone";
        // The default of -1 cannot be mistaken for a stored flag, so a missing key would show up
        // here.
        EXPECT_EQ(store()->getInt(kKillKey, -1), c.storedAfter) << c.name;
        step(2, 0.01f);
    }
    // Reading again after a reload takes the value from the file instead of memory; 2 is what the
    // last row left.
    store()->reload();
    EXPECT_EQ(store()->getInt(kKillKey, -1), 2) << "written through to the file";
}

TEST_F(BackKeyTest, NoAndTheCrossOnlyRemoveTheQuestion) {
    for (Vec2 where : {kNoButton, kCloseCross}) {
        pressBackAndWait();
        ASSERT_NE(question(), nullptr);
        TouchDriver::tap(where);
        EXPECT_EQ(question(), nullptr);
        // SetUp stores no flag, so its absence shows that these two answers do not touch it.
        EXPECT_FALSE(store()->hasKey(kKillKey));
        step(2, 0.01f);
    }
    pressBackAndWait();
    EXPECT_NE(question(), nullptr) << "and back asks again";
}

TEST_F(BackKeyTest, TheQuestionIsAnsweredEvenOverABoxWithButtonsInTheSamePlaces) {
    struct Prompt : BaseAlertLayerDelegate {
        void horizontalButtonsAlertDidClickButton(Node*, BaseAlertLayer*) override { ++presses; }
        int presses = 0;
    } prompt;
    Array* captions = Array::create();
    captions->addObject(String::create("Skip"));
    captions->addObject(String::create("Update"));
    HorizontalButtonsAlert* update = HorizontalButtonsAlert::create(captions);
    update->setDelegate(&prompt);
    // One below the question's z-order of 10001, so the question lies in front although this box
    // came first.
    screen->addChild(update, 10000);
    step(150, 0.01f);
    pressBackAndWait();
    // Both boxes have a button at this point, and only the front one may take the tap.
    TouchDriver::tap(kNoButton);
    EXPECT_EQ(question(), nullptr);
    EXPECT_EQ(prompt.presses, 0);
    EXPECT_EQ(update->getParent(), screen);
}

TEST_F(BackKeyTest, TheMenuKeyDoesNothing) {
    injectMenuKey();
    EXPECT_EQ(screen->getChildrenCount(), 0u);
}

}  // namespace
