#include <gtest/gtest.h>

#include <string>

#include "SocialFixture.h"
#include "app/GameApplication.h"
#include "app/PlatformCallbacks.h"
#include "core/LMLoadingIndicator.h"
#include "engine/base/Array.h"
#include "engine/input/ScrollView.h"
#include "engine/scene/NotificationCenter.h"
#include "social/GetFriendLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/GoldenDump.h"

using namespace engine;
using testing_support::GoldenDump;

namespace {

class InviteFriendLayerTest : public social_testing::SocialFixture {
protected:
    InviteFriendLayer* open(InviteFriendLayerPushFromLayer pushFrom = kInviteFromFriendRanking) {
        // The ranking screens that some tests go on to are built from cached lists, so these are
        // filled first.
        cacheLists();
        return showAndWait(InviteFriendLayer::create(true, false, pushFrom));
    }
    static bool indicatorSpins(InviteFriendLayer* screen) {
        auto* indicator = dynamic_cast<LMLoadingIndicator*>(
            screen->getContentBox()->getChildByTag(InviteFriendLayer::kTagIndicator));
        // An idle indicator may still be attached to the box, so being there is not enough: it
        // spins when its spinner is fully opaque.
        return indicator && indicator->getChildByTag(LMLoadingIndicator::kTagSpinner)->getOpacity() == 255;
    }
    static std::size_t rows() {
        Array* list = profile()->getInviteFriendListArray();
        return list ? list->count() : 0;
    }
};

TEST_F(InviteFriendLayerTest, EveryVisitFetchesTheListAndShowsItWithoutAPlayButton) {
    // Puts an invite list in the profile before the visit. The single request counted below shows
    // that the screen fetches anyway.
    profile()->initInviteFriendListArray();
    InviteFriendLayer* screen = open();
    EXPECT_EQ(screen->getScreenKind(), 2);
    EXPECT_EQ(server().log("/getInviteFriendList").size(), 1u);
    ASSERT_EQ(rows(), 5u);
    EXPECT_EQ(screen->getChildByTag(BaseStatusLayer::kTagButtonMenu)->getChildByTag(BaseStatusLayer::kTagPlayButton),
              nullptr);
    EXPECT_FALSE(indicatorSpins(screen));
    // Comes before the dump, which has to match the stored one and so must not depend on a button
    // in motion.
    stillButtons(screen->getRowMenu());
    EXPECT_TRUE(GoldenDump::matches(screen->getListView()->dump(), "social", "invite_list"));
}

TEST_F(InviteFriendLayerTest, EachWallPostResultEndsTheWaitAsItShould) {
    InviteFriendLayer* screen = open();
    struct Case {
        void (*report)();
        std::string text;  // empty: no box
    };
    // The three cases run one after another on the same screen, so each has to leave the row menu
    // on for the next press.
    const Case cases[] = {{&PlatformCallbacks::postToFacebookWallDidSuccess, getStringWithKey("INVITE_SENT_SUCCESS")},
                          {&PlatformCallbacks::postToFacebookWallDidFail, getStringWithKey("ALERT_SERVER_ERROR")},
                          {&PlatformCallbacks::postToFacebookWallDidCancel, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        press(screen->getRowMenu(), 1);
        EXPECT_TRUE(indicatorSpins(screen));
        EXPECT_FALSE(screen->getRowMenu()->isTouchEnabled());
        EXPECT_FALSE(screen->getListView()->isTouchEnabled());
        c.report();
        EXPECT_FALSE(screen->getRowMenu()->isTouchEnabled()) << "the handler runs on the next frame";
        step(1);
        EXPECT_FALSE(indicatorSpins(screen));
        EXPECT_EQ(boxText(screen), c.text);
        // A cancelled post has no box and turns the rows on at once; after the other two they stay
        // off until the box is closed.
        EXPECT_EQ(screen->getRowMenu()->isTouchEnabled(), c.text.empty());
        closeBox(screen, screen);
        EXPECT_TRUE(screen->getRowMenu()->isTouchEnabled());
        EXPECT_EQ(rows(), 5u) << "an invited friend stays listed";
    }
}

TEST_F(InviteFriendLayerTest, AResultWhileAnotherScreenIsCurrentIsDropped) {
    InviteFriendLayer* screen = open();
    press(screen->getRowMenu(), 0);
    show(GetFriendLayer::create(true, false));
    PlatformCallbacks::postToFacebookWallDidSuccess();
    // The ranking now on show has no handler for this event, so the call reports that nothing was
    // run.
    EXPECT_FALSE(PlatformCallbacks::runOnCurrentScreen(PlatformCallbacks::Event::WallPostSent));
    step(2);
    InviteFriendLayer* again = open();
    EXPECT_EQ(server().log("/getInviteFriendList").size(), 2u);
    // The dropped result is not kept for the next invite screen, which opens without a box.
    EXPECT_EQ(shownBox(again), nullptr);
}

TEST_F(InviteFriendLayerTest, FailuresShowTheirBoxesAndBuildNoList) {
    ASSERT_TRUE(server().fault("/getInviteFriendList", "code", R"("code":4,"message":"User not found.")"));
    InviteFriendLayer* refused = open();
    EXPECT_EQ(boxText(refused), "User not found.");
    EXPECT_EQ(boxCode(refused), "4");
    // The list view exists from the start and is attached to the screen when a list is built. No
    // parent therefore means that no list was built.
    EXPECT_EQ(refused->getListView()->getParent(), nullptr);

    ASSERT_TRUE(server().fault("/getInviteFriendList", "drop"));
    InviteFriendLayer* failed = open();
    // A broken connection brings no code or message from the server, so this box is found by its
    // own tag.
    EXPECT_NE(failed->getChildByTag(InviteFriendLayer::kTagNoConnectionBox), nullptr);
    EXPECT_FALSE(indicatorSpins(failed));
}

TEST_F(InviteFriendLayerTest, AnEmptyListBuildsAnEmptyListView) {
    server().control(R"({"op":"reset","invitees":0})");
    // The reset changes the server's state, so the player logs in again before the screen is
    // opened.
    ASSERT_TRUE(logIn());
    InviteFriendLayer* screen = open();
    EXPECT_EQ(rows(), 0u);
    ASSERT_NE(screen->getListView()->getParent(), nullptr);
    EXPECT_EQ(screen->getRowMenu()->getChildren().size(), 0u);
    // Gives the server back the five friends that the other tests count on.
    server().control(R"({"op":"reset","invitees":5})");
}

TEST_F(InviteFriendLayerTest, ARowScrolledOutOfTheVisibleListTakesNoTap) {
    InviteFriendLayer* screen = open();
    Node* last = screen->getRowMenu()->getChildByTag(4);
    const Size size = last->getContentSize();
    const Vec2 centre = last->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    // The test needs a row whose centre lies below the list's lower edge; otherwise the tap would
    // rightly count.
    ASSERT_LT(centre.y, screen->getListView()->convertToWorldSpace(Vec2(0, 0)).y) << "below the visible list";
    testing_support::TouchDriver::tapCentreOf(last);
    step(1);
    // Starting a post turns the row menu off at once, so a menu that is still on shows that the
    // tap did nothing.
    EXPECT_TRUE(screen->getRowMenu()->isTouchEnabled()) << "no post was started";
}

TEST_F(InviteFriendLayerTest, TheReturnToTheForegroundBuildsTheListAnew) {
    InviteFriendLayer* screen = open();
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    // The old list is taken away right with the notification, before the new answer is in.
    EXPECT_EQ(screen->getListView()->getParent(), nullptr);
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(server().log("/getInviteFriendList").size(), 2u);
    EXPECT_NE(screen->getListView()->getParent(), nullptr);
    // Five, not ten: the picture entries of the old rows went with them.
    EXPECT_EQ(screen->getPictureRows().count(), 5u);
}

TEST_F(InviteFriendLayerTest, BackLeadsToTheRankingItCameFrom) {
    InviteFriendLayer* screen = open(kInviteFromFriendRanking);
    screen->backDidClicked(nullptr);
    step(1);
    auto* ranking = dynamic_cast<GetFriendLayer*>(currentScreen());
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->getAnimateIn());
    // The way back from here leaves the coin bar still, unlike the way back from a friend's card.
    EXPECT_FALSE(ranking->getAnimateCoinBar());

    open(kInviteFromWorldRanking)->backDidClicked(nullptr);
    step(1);
    EXPECT_NE(dynamic_cast<WorldRankListLayer*>(currentScreen()), nullptr);
}

}  // namespace
