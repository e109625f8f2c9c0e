/*
 * Drives the daily bonus popup on a headless screen, from the calendar's opening to the reward
 * bubble and the presses that follow. The fixture adds the popup to a running screen and hands it
 * a delegate that counts close calls. Tests step the frames, tap one fixed point and then look up
 * nodes by tag to read scale, opacity and picture names. The opening has to be played out before a
 * tap, because the button pops in with it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Localization.h"
#include "core/UiKitFixture.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "home/LoginBonusLayer.h"
#include "home/LoginBonusLayerDelegate.h"
#include "support/TouchDriver.h"

using namespace engine;
using testing_support::TouchDriver;

namespace {

// Counts the calls and leaves the popup where it is, so a test can tell a reported press from a
// removal.
class CountingOwner : public LoginBonusLayerDelegate {
public:
    void loginBonusLayerDidClickClose() override { ++closes; }
    int closes = 0;
};

// The reward button's centre: below the calendar board, whose bottom edge is at
// H/2 + 70 - 520/2 = 290.
const Vec2 kRewardButton(320, 290 - 45 - 20);

// The owner is a member of the fixture, so the pointer given to setDelegate stays valid for the
// whole test body.
class LoginBonusLayerTest : public uikit_testing::UiKitFixture {
protected:
    void SetUp() override {
        UiKitFixture::SetUp();
        screen = runScreen();
    }

    LoginBonusLayer* show(int day, int type, int amount) {
        LoginBonusLayer* popup = LoginBonusLayer::create(day, type, amount);
        // ASSERT_NE needs a function that returns void, so a failure is recorded here and null
        // goes back to the caller.
        EXPECT_NE(popup, nullptr);
        if (!popup) return nullptr;
        popup->setDelegate(&owner);
        screen->addChild(popup, 10000, 20000);
        return popup;
    }

    // Looks at direct children and compares the start of the name, so "login_day" does not count
    // the locked "login_g_day" pictures, which differ at the seventh character.
    static int picturesStartingWith(Node* parent, const std::string& prefix) {
        int count = 0;
        for (Node* child : parent->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            if (sprite && sprite->getPictureName().rfind(prefix, 0) == 0) ++count;
        }
        return count;
    }

    // Lets the opening run to its end: the button has popped in and breathes.
    static void openFully() { step(120); }

    Layer* screen = nullptr;
    CountingOwner owner;
};

// Today's cell is counted on both sides, since its coloured picture lies ready beneath the lock.
// Day 4 gives days 4 to 7 locked and days 1 to 4 coloured, 4 + 4 = 8 for seven cells. Outside 1 to
// 7 no cell is doubled and the sum is 7.
TEST_F(LoginBonusLayerTest, TheCalendarShowsPastDaysInColourComingDaysLockedAndTodayReadyToUnlock) {
    struct Case {
        int day;
        int locked;
        int coloured;
        bool hasToday;
    };
    // Days outside the calendar mark no cell as today and fail nothing.
    const Case cases[] = {{1, 7, 1, true}, {4, 4, 4, true}, {5, 3, 5, true}, {7, 1, 7, true},
                          {0, 7, 0, false}, {-3, 7, 0, false}, {8, 0, 7, false}, {1000, 0, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        LoginBonusLayer* popup = show(c.day, 1, 100);
        ASSERT_NE(popup, nullptr);
        Node* board = popup->getChildByTag(LoginBonusLayer::kTagBoard);
        // Locks and boxes sit in layers of their own on the board, while the day pictures are the
        // board's direct children; hence the two ways of counting.
        Node* locks = board->getChildByTag(LoginBonusLayer::kTagLockLayer);
        Node* boxes = board->getChildByTag(LoginBonusLayer::kTagBoxLayer);
        EXPECT_EQ(picturesStartingWith(board, "login_g_day"), c.locked);
        EXPECT_EQ(static_cast<int>(locks->getChildrenCount()), c.locked);
        EXPECT_EQ(picturesStartingWith(board, "login_day"), c.coloured);
        EXPECT_EQ(static_cast<int>(boxes->getChildrenCount()), c.coloured);
        EXPECT_EQ(board->getChildByTag(LoginBonusLayer::kTagTodayGlow) != nullptr, c.hasToday);
        EXPECT_EQ(board->getChildByTag(LoginBonusLayer::kTagTodayPicture) != nullptr, c.hasToday);
        EXPECT_EQ(boxes->getChildByTag(LoginBonusLayer::kTagTodayBox) != nullptr, c.hasToday);
        EXPECT_EQ(locks->getChildByTag(LoginBonusLayer::kTagTodayLock) != nullptr, c.hasToday);
        // Plays the opening for days without a today cell as well, where there is nothing to
        // unlock.
        openFully();
        popup->removeFromParentAndCleanup(true);
    }
}

// Compares the same nodes before the first frame and after the opening. The nodes are fetched
// once, so the test also relies on the popup animating them in place and not replacing them.
TEST_F(LoginBonusLayerTest, TodayUnlocksOnceTheCalendarHasPoppedIn) {
    LoginBonusLayer* popup = show(5, 2, 5);
    Node* board = popup->getChildByTag(LoginBonusLayer::kTagBoard);
    Node* today = board->getChildByTag(LoginBonusLayer::kTagTodayPicture);
    Node* lock = board->getChildByTag(LoginBonusLayer::kTagLockLayer)->getChildByTag(LoginBonusLayer::kTagTodayLock);
    EXPECT_EQ(today->getOpacity(), 0);
    EXPECT_FLOAT_EQ(board->getScale(), 0);
    // Day 5 opens the second row, shifted right and down.
    EXPECT_EQ(today->getPosition(), Vec2(60 + 61 + 62, 520 - 61 - 140 - 132));
    // The lock grows to 1.7 while it fades to 0, and it remains in the tree as an invisible node.
    openFully();
    EXPECT_FLOAT_EQ(board->getScale(), 1);
    EXPECT_EQ(today->getOpacity(), 255);
    EXPECT_EQ(lock->getOpacity(), 0);
    EXPECT_NEAR(lock->getScale(), 1.7f, 0.01f);
    EXPECT_NE(lock->getParent(), nullptr);
}

// For type 3 the amount is the item's number and not a count: 4 picks the picture ending in 04 and
// the title key ending in 4, and the text says "x 1". For coins and gems the amount itself is
// printed.
TEST_F(LoginBonusLayerTest, TheRewardBubbleShowsTheAmountOrTheItemWithItsPicture) {
    struct Case {
        int type;
        int amount;
        const char* icon;
        std::string text;
    };
    const Case cases[] = {
        {1, 100, "icn_itemcredit.png", "x100"},
        {2, 5, "icn_itemgem.png", "x5"},
        {3, 4, "icn_item04.png", std::string(getStringWithKey("CGD_TITLE_4")) + " x 1"},
        // An item without a title of its own shows its key as the title.
        {3, 99, "", "CGD_TITLE_99 x 1"},
        // No reward named: neither picture nor text.
        {0, 0, "", ""},
    };
    for (const Case& c : cases) {
        // Puts both values into one number for the failure message: type 3 with amount 99 reads
        // 3099.
        SCOPED_TRACE(c.type * 1000 + c.amount);
        LoginBonusLayer* popup = show(3, c.type, c.amount);
        Node* bubble = popup->getChildByTag(LoginBonusLayer::kTagRewardBubble);
        std::string icon;
        std::string text;
        for (Node* child : bubble->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // The bubble may hold other sprites and the thank-you label, so the reward is picked
            // out by its file prefix and by not being that label. Both strings stay empty when
            // nothing matches, which is what the row without a reward expects.
            if (sprite && sprite->getPictureName().rfind("icn_item", 0) == 0) icon = sprite->getPictureName();
            auto* label = dynamic_cast<Label*>(child);
            if (label && label->getString() != getStringWithKey("THANKS_LOGIN")) text = label->getString();
        }
        EXPECT_EQ(icon, c.icon);
        EXPECT_EQ(text, c.text);
        popup->removeFromParentAndCleanup(true);
    }
}

// The first press swaps board for bubble and changes the button's caption to NEXT. After that a
// press calls the delegate without any lock against repeats: two quick taps give two calls, so an
// owner must cope with a second one.
TEST_F(LoginBonusLayerTest, TheFirstPressShowsTheRewardAndOnlyLaterPressesTellTheOwner) {
    LoginBonusLayer* popup = show(2, 2, 2);
    openFully();
    TouchDriver::tap(kRewardButton);
    // Lets the board shrink to 0 and the bubble grow to 1 before their scales are read.
    step(60);
    EXPECT_EQ(owner.closes, 0);
    EXPECT_TRUE(popup->isRewardShown());
    EXPECT_EQ(popup->getConfirmLabel()->getString(), getStringWithKey("NEXT"));
    EXPECT_FLOAT_EQ(popup->getChildByTag(LoginBonusLayer::kTagBoard)->getScale(), 0);
    EXPECT_FLOAT_EQ(popup->getChildByTag(LoginBonusLayer::kTagRewardBubble)->getScale(), 1);
    TouchDriver::tap(kRewardButton);
    TouchDriver::tap(kRewardButton);
    EXPECT_EQ(owner.closes, 2);
    // The owner removes it; it never goes by itself.
    EXPECT_EQ(popup->getParent(), screen);
}

TEST_F(LoginBonusLayerTest, WithoutADelegateNextLeavesThePopupOnScreen) {
    LoginBonusLayer* popup = show(7, 1, 500);
    // Takes back the delegate that show() set, so the counter must stay at 0 although the button
    // is pressed twice.
    popup->setDelegate(nullptr);
    openFully();
    TouchDriver::tap(kRewardButton);
    step(60);
    TouchDriver::tap(kRewardButton);
    step(2);
    EXPECT_EQ(popup->getParent(), screen);
    EXPECT_EQ(owner.closes, 0);
}

}  // namespace
