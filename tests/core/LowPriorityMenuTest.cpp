/*
 * Drives a menu with one row button through simulated touches and checks who receives each one:
 * the button, the menu's delegate or a layer behind the menu. The button callback and the scroll
 * area write to one shared log, so a single comparison shows both what ran and what was held back.
 * A touch on the button reaches the menu at priority 100, which asks the delegate. Only an
 * unclaimed touch travels on to the scroll area at 200.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CustomMenuItemSprite.h"
#include "core/LowPriorityMenu.h"
#include "core/LowPriorityMenuDelegate.h"
#include "core/UiKitFixture.h"
#include "engine/scene/Director.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "support/EnginePrinters.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

const Vec2 kRowButton(320, 480);  // a 150 x 70 button
const Color3B kGrey(160, 160, 160);

using Log = std::vector<std::string>;

// The list screen owning the menu: it answers as told and notes what it was asked.
class ListOwner : public LowPriorityMenuDelegate {
public:
    // The location is noted before the answer is given, so refused touches appear in the list as
    // well.
    bool lowPriorityMenuTouchBegan(Touch* touch) override {
        asked.push_back(touch->getLocation());
        return answer;
    }
    bool answer = true;
    std::vector<Vec2> asked;
};

// Stands for the list's scroll view, served after the menu, taking what reaches it.
class ScrollArea : public Layer {
public:
    static ScrollArea* create(Log* log, int priority) {
        auto* area = createAutoreleased<ScrollArea>();
        area->log_ = log;
        area->setTouchMode(TouchMode::OneByOne);
        // Lower numbers are served first, so at 200 this layer sees a touch only after the menu at
        // 100 has let it pass.
        area->setTouchPriority(priority);
        area->setSwallowsTouches(false);
        area->setTouchEnabled(true);
        return area;
    }
    bool onTouchBegan(Touch*) override {
        log_->push_back("scroll view began");
        return true;
    }

private:
    Log* log_ = nullptr;
};

class LowPriorityMenuTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
        button = CustomMenuItemSprite::create(Sprite::create("btn_15.png"), nullptr,
                                              [this](Ref*) { log.push_back("row button tapped"); });
        button->setPosition(kRowButton);
        menu = LowPriorityMenu::create();
        menu->setDelegate(&owner);
        menu->addChild(button);
        screen->addChild(menu);
        screen->addChild(ScrollArea::create(&log, 200));
    }

    // A touch from the button's centre through steps given relative to it.
    void dragThrough(const std::vector<Vec2>& offsets) {
        // Offsets count from the button's centre, not from the previous step: {0, 5}, {0, 10} is
        // two moves of 5 points. With an empty list the touch goes down and up at the centre,
        // which is a plain tap.
        TouchDriver::down(0, kRowButton);
        Vec2 last = kRowButton;
        for (const Vec2& offset : offsets) {
            last = kRowButton + offset;
            TouchDriver::move(0, last);
        }
        TouchDriver::up(0, last);
    }

    Layer* screen = nullptr;
    LowPriorityMenu* menu = nullptr;
    MenuItemSprite* button = nullptr;
    ListOwner owner;
    Log log;
};

TEST_F(LowPriorityMenuTest, IsServedAfterOrdinaryMenusAndSwallowsWhatItClaims) {
    EXPECT_EQ(director()->getTouchDispatcher()->getPriority(menu), LowPriorityMenu::kHandlerPriority);
    EXPECT_EQ(LowPriorityMenu::kHandlerPriority, 100);

    TouchDriver::tap(kRowButton);
    EXPECT_EQ(log, (Log{"row button tapped"})) << "the scroll view behind does not get a claimed touch";

    log.clear();
    MenuItem* ordinary = MenuItem::create([this](Ref*) { log.push_back("ordinary button tapped"); });
    ordinary->setContentSize({150, 70});
    ordinary->setPosition(kRowButton);
    screen->addChild(Menu::create({ordinary}));
    // Both buttons cover the same spot, and the ordinary one alone logs the tap, so its menu is
    // served before priority 100 and keeps the touch.
    TouchDriver::tap(kRowButton);
    EXPECT_EQ(log, (Log{"ordinary button tapped"}));
}

TEST_F(LowPriorityMenuTest, TheOwnerIsAskedOnlyAboutTouchesOnButtons) {
    // The button spans x 245 to 395 and y 445 to 515, so this point misses it and the delegate
    // must not be consulted.
    TouchDriver::tap(Vec2(20, 20));
    EXPECT_TRUE(owner.asked.empty());
    EXPECT_EQ(log, (Log{"scroll view began"}));
    TouchDriver::tap(kRowButton);
    EXPECT_EQ(owner.asked, (std::vector<Vec2>{kRowButton}));
}

TEST_F(LowPriorityMenuTest, ATouchTheOwnerRefusesFlashesThePressAndReachesTheScrollView) {
    owner.answer = false;
    TouchDriver::down(0, kRowButton);
    EXPECT_EQ(clickSounds(), 1) << "the press feedback starts";
    EXPECT_EQ(button->getColor(), Color3B::white()) << "and is released at once";
    EXPECT_FALSE(menu->isTrackingTouch());
    TouchDriver::up(0, kRowButton);
    EXPECT_EQ(log, (Log{"scroll view began"}));
}

TEST_F(LowPriorityMenuTest, WithoutAnOwnerNoTapStarts) {
    // A missing delegate counts as a refusal: the menu claims nothing and the touch goes on to the
    // scroll view.
    menu->setDelegate(nullptr);
    TouchDriver::tap(kRowButton);
    EXPECT_EQ(log, (Log{"scroll view began"}));
}

TEST_F(LowPriorityMenuTest, ASingleMoveStepOfMoreThanFivePointsDropsTheTap) {
    struct Case {
        const char* name;
        std::vector<Vec2> steps;  // positions relative to the button's centre
        bool tapped;
    };
    // The limit applies to the distance between two successive positions. {3, 4} is sqrt(9 + 16) =
    // 5 points and passes, while {0, 30} drops the tap for good even if the finger returns. Slow
    // drags stay within the limit, so only the final position decides: the button reaches 35
    // points above its centre, hence ending at 30 taps and ending at 40 does not.
    const Case cases[] = {
        {"no move", {}, true},
        {"one step of exactly 5.0 points", {{3, 4}}, true},
        {"one step of 5.0 points, straight up", {{0, 5}}, true},
        {"one step just over 5 points", {{0, 5.01f}}, false},
        {"a slow drag of 5-point steps, 20 points in all", {{0, 5}, {0, 10}, {0, 15}, {0, 20}}, true},
        {"a flick that comes back onto the button", {{0, 30}, {0, 0}}, false},
        {"a slow drag off the button and back",
         {{0, 5}, {0, 10}, {0, 15}, {0, 20}, {0, 25}, {0, 30}, {0, 35}, {0, 40}, {0, 35}, {0, 30}},
         true},
        {"a slow drag ending off the button",
         {{0, 5}, {0, 10}, {0, 15}, {0, 20}, {0, 25}, {0, 30}, {0, 35}, {0, 40}},
         false},
    };
    for (const Case& c : cases) {
        log.clear();
        dragThrough(c.steps);
        // An empty log also shows that the scroll view got nothing: the menu keeps a claimed touch
        // even after its tap is dropped.
        EXPECT_EQ(log, c.tapped ? Log{"row button tapped"} : Log{}) << c.name;
        EXPECT_FALSE(menu->isTrackingTouch()) << c.name;
    }
}

TEST_F(LowPriorityMenuTest, AMovedTouchStartsTheNextTouchAfresh) {
    // The moved flag outlives the end of the touch and is cleared by the next touch down, not by
    // the release.
    dragThrough({{0, 30}});
    EXPECT_TRUE(menu->hasMoved());
    TouchDriver::down(0, kRowButton);
    EXPECT_FALSE(menu->hasMoved());
    TouchDriver::up(0, kRowButton);
    EXPECT_EQ(log, (Log{"row button tapped"}));
}

TEST_F(LowPriorityMenuTest, ACancelledTouchIsNoTap) {
    TouchDriver::down(0, kRowButton);
    TouchDriver::cancel(0, kRowButton);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(button->getColor(), Color3B::white());
}

}  // namespace
