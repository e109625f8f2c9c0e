#include <gtest/gtest.h>

#include <string>

#include "SocialFixture.h"
#include "app/GameApplication.h"
#include "engine/base/Array.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/NotificationCenter.h"
#include "social/AskFriendHeartLayer.h"
#include "support/ShownScreen.h"

using namespace engine;

namespace {

const Color3B kAskedTint(150, 150, 150);

class AskFriendHeartLayerTest : public social_testing::SocialFixture {
protected:
    // Makes a new screen at each call, so a test may call it again for a fresh visit. The cached
    // lists go in first, because the frame around the screen uses them.
    AskFriendHeartLayer* open() {
        cacheLists();
        return showAndWait(AskFriendHeartLayer::create(true, false));
    }
    static MenuItem* button(AskFriendHeartLayer* screen, int row) {
        return dynamic_cast<MenuItem*>(screen->getRowMenu()->getChildByTag(row));
    }
    // True only when the button is both disabled and tinted. The row must exist, since the button
    // is used without a null check.
    static bool looksAsked(AskFriendHeartLayer* screen, int row) {
        MenuItem* item = button(screen, row);
        Node* picture = item->getChildByTag(AskFriendHeartLayer::kTagButtonPicture);
        return !item->isEnabled() && picture->getColor() == kAskedTint;
    }
};

TEST_F(AskFriendHeartLayerTest, AnAcceptedAskGreysOutOnlyItsButton) {
    AskFriendHeartLayer* screen = open();
    EXPECT_EQ(screen->getScreenKind(), 4);
    // The loop below reads rows 0 to 4, so all five friends must be there first.
    ASSERT_EQ(profile()->getAskFriendListArray()->count(), 5u);
    // Row tags count from 0, so 2 is the third friend, 20003.
    press(screen->getRowMenu(), 2);
    EXPECT_EQ(lastField("/requestHeart", "receiverId"), "20003");
    EXPECT_EQ(lastField("/requestHeart", "userId"), "10001");
    EXPECT_TRUE(looksAsked(screen, 2));
    for (int row : {0, 1, 3, 4}) EXPECT_TRUE(button(screen, row)->isEnabled()) << row;
    EXPECT_EQ(shownBox(screen), nullptr);
    EXPECT_TRUE(screen->getRowMenu()->isTouchEnabled());
    rapidjson::Document asked = server().control(R"({"op":"state","userId":"20003"})");
    EXPECT_EQ(asked["player"]["messages"].Size(), 1u) << "the friend's inbox holds the ask";
}

// The server refuses a second ask to the same friend, so the first must succeed before the refusal
// can be seen. The box turns the row menu off, and closing it turns the menu on again.
TEST_F(AskFriendHeartLayerTest, ARefusedAskShowsItsBoxAndKeepsTheButtonUsable) {
    AskFriendHeartLayer* screen = open();
    press(screen->getRowMenu(), 0);
    ASSERT_TRUE(looksAsked(screen, 0));
    // The same friend again, in a list built anew: the server refuses a second ask today.
    screen = showAndWait(AskFriendHeartLayer::create(true, false));
    // The new screen does not carry over who was asked; the refusal below comes from the server.
    EXPECT_TRUE(button(screen, 0)->isEnabled()) << "a new visit shows every button active";
    press(screen->getRowMenu(), 0);
    EXPECT_EQ(boxCode(screen), "7");
    EXPECT_FALSE(looksAsked(screen, 0));
    EXPECT_FALSE(screen->getRowMenu()->isTouchEnabled()) << "off under the box";
    closeBox(screen, screen);
    EXPECT_TRUE(screen->getRowMenu()->isTouchEnabled());
}

TEST_F(AskFriendHeartLayerTest, ASecondVisitWithTheListCachedSendsNoListRequest) {
    open();
    show(AskFriendHeartLayer::create(true, false));
    ASSERT_TRUE(waitForAnswers());
    // The log covers both visits, so the one request is the first visit's.
    EXPECT_EQ(server().log("/getRequestHeartList").size(), 1u);
}

// The order matters: the ask must still be waiting when the screen forgets its pressed button and
// the rows are rebuilt. The answer then arrives with no button to grey out.
TEST_F(AskFriendHeartLayerTest, AnAnswerAfterTheListWasRebuiltTouchesNoFreedButton) {
    AskFriendHeartLayer* screen = open();
    // A bare tap and one frame, with no wait for the answer, keep the ask pending for the steps
    // below.
    testing_support::TouchDriver::tapCentreOf(button(screen, 1));
    step(1);
    ASSERT_EQ(screen->getPressedButton(), button(screen, 1));
    // The return takes the list away and fetches it again; here the rows are built anew
    // before the ask is answered, which frees the pressed button.
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    // Forgetting the button must come before the rebuild, or the screen would hold a pointer to a
    // freed one.
    EXPECT_EQ(screen->getPressedButton(), nullptr);
    screen->updateTable();
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(server().log("/requestHeart").size(), 1u);
    // This includes row 1, although its ask was sent: the late answer must not mark the new button
    // in its place.
    for (int row = 0; row < 5; ++row) EXPECT_FALSE(looksAsked(screen, row)) << "every row of the new list is active";
}

TEST_F(AskFriendHeartLayerTest, FailuresShowTheirBoxes) {
    // Set before opening, because the screen fetches its list on being shown.
    ASSERT_TRUE(server().fault("/getRequestHeartList", "code", R"("code":4,"message":"User not found.")"));
    AskFriendHeartLayer* refused = open();
    EXPECT_EQ(boxText(refused), "User not found.");
    // With no list kept in the profile, the next opening fetches it again and finds the fault used
    // up.
    EXPECT_EQ(profile()->getAskFriendListArray(), nullptr);

    AskFriendHeartLayer* screen = open();
    // Set after opening, so that the lost connection hits the ask and not the list. The button
    // must stay usable for another try.
    ASSERT_TRUE(server().fault("/requestHeart", "drop"));
    press(screen->getRowMenu(), 0);
    EXPECT_NE(screen->getChildByTag(AskFriendHeartLayer::kTagNoConnectionBox), nullptr);
    EXPECT_FALSE(looksAsked(screen, 0));
}

TEST_F(AskFriendHeartLayerTest, OnTheTallScreenTheListIsTallerAndStartsAsFarBelowTheTablesTop) {
    for (float height : {960.0f, 1136.0f}) {
        SCOPED_TRACE(height);
        // Both sizes are set before the screen is made, so that it is laid out for this height.
        director()->getView()->setFrameSize(640, height);
        director()->getView()->setDesignResolutionSize(640, height);
        AskFriendHeartLayer* screen = open();
        ScrollView* list = screen->getListView();
        EXPECT_EQ(list->getViewSize().height, height == 1136 ? 585 : 475);
        const float tableHeight = screen->getContentBox()->getContentSize().height;
        // The list's top edge is its position plus its view height. Taken from the table's height
        // this must leave 112.5 on both screens, so the extra 110 of list on the tall one goes
        // downwards.
        EXPECT_FLOAT_EQ(tableHeight - (list->getPositionY() + list->getViewSize().height), 112.5f);
    }
}

TEST_F(AskFriendHeartLayerTest, BackOpensTheHeartShopLeadingToTheFriendsRanking) {
    AskFriendHeartLayer* screen = open();
    screen->backDidClicked(nullptr);
    step(2);
    // The 0 is the value the heart shop was opened with; its own back button takes that to the
    // friends ranking.
    EXPECT_EQ(testing_support::shownScreen(), "BuyHeartLayer 0");
}

}  // namespace
