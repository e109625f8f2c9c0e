#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StatusFrameFixture.h"
#include "analytics/AnalyticsClient.h"
#include "app/GameApplication.h"
#include "core/CreditDiamondBar.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/storage/FileUtils.h"
#include "server/ImageConnection.h"
#include "support/GoldenDump.h"
#include "support/ShownScreen.h"
#include "support/StandInScreen.h"
#include "support/TouchDriver.h"

using namespace engine;
using status_testing::KindScreen;
using testing_support::GoldenDump;
using testing_support::TouchDriver;

namespace {

class BaseStatusLayerTest : public status_testing::StatusFrameFixture {
protected:
    static void post(const char* name) { NotificationCenter::getInstance()->postNotification(name); }

    // The screen the running scene shows after the 0-s fade, as "BuyHeartLayer 4".
    static std::string shownScreen() {
        // A few passes let the change of scene finish before the front screen is read.
        step(3);
        return testing_support::shownScreen();
    }


    // The dump with the nodes below the ranking bar left out (the bar's own test shows them).
    static std::string withoutRankingBarNodes(const std::string& dump) {
        std::string kept;
        // npos means that no ranking bar is being skipped at the moment.
        std::size_t barIndent = std::string::npos;
        std::size_t from = 0;
        while (from < dump.size()) {
            std::size_t end = dump.find('\n', from);
            std::string line = dump.substr(from, end - from + 1);
            from = end + 1;
            std::size_t indent = line.find_first_not_of(' ');
            // Deeper lines belong to the bar. With a bar at indent 2, lines at 4 and 6 are dropped
            // and the next one at 2 is kept and ends the skipping.
            if (barIndent != std::string::npos && indent > barIndent) continue;
            // The name must be the first thing on the line, so a mention of it further along does
            // not start a skip. The bar's own line is kept.
            barIndent = line.find("RankingBar ") == indent ? indent : std::string::npos;
            kept += line;
        }
        return kept;
    }

    bool waitForAnswers() {
        // Returns once no request is pending, so the checks that follow see the answer already
        // handed over.
        return pumpUntil([] { return client()->getPendingCount() == 0; });
    }
};

TEST_F(BaseStatusLayerTest, TheFrameIsBuiltAsLaidOut) {
    cacheLists();
    profile()->setLife(2);
    profile()->setLevel(1);
    BaseStatusLayer* frame = BaseStatusLayer::create(false, false);
    ASSERT_NE(frame, nullptr);
    // The golden text leaves out the bar's nodes, so a change inside the bar does not break this
    // file; the comparison below covers them.
    EXPECT_TRUE(GoldenDump::matches(withoutRankingBarNodes(frame->dump()), "core", "status_frame"));
    // The ranking bar as it is built by itself, with the profile's two hearts shown.
    RankingBar* alone = RankingBar::create(0, 0, 0);
    // The frame gives its bar this tag, so the separate one needs it too before the two dumps can
    // be equal.
    alone->setTag(BaseStatusLayer::kTagRankingBar);
    alone->updateHeartShown(false);
    EXPECT_EQ(frame->getRankingBar()->dump(), alone->dump());
    EXPECT_EQ(frame->getScreenKind(), 0);
    // The content box is reached by tags as well, which pins down where it hangs in the tree.
    EXPECT_EQ(frame->getContentBox(), frame->getChildByTag(1001)->getChildByTag(1007));
}

TEST_F(BaseStatusLayerTest, ASecondSetUpAfterRemovingAllChildrenGivesTheSameFrame) {
    cacheLists(2);
    profile()->setLife(3);
    BaseStatusLayer* frame = BaseStatusLayer::create(false, false);
    const std::string first = frame->dump();
    frame->removeAllChildren();
    // Building again on the same node must leave nothing behind from the first time and add
    // nothing twice; equal dumps show both.
    frame->setUp();
    EXPECT_EQ(frame->dump(), first);
    EXPECT_EQ(friendListRequests(), 0u);
}

TEST_F(BaseStatusLayerTest, EntryFlagsPopTheContentAndTheCoinBarIn) {
    cacheLists();
    profile()->setLife(2);
    // The first flag animates the content and hearts, the second the coin bar. Each is tried
    // alone, so a mix-up of the two would show.
    BaseStatusLayer* popped = show(BaseStatusLayer::create(true, false));
    Node* box = popped->getChildByTag(BaseStatusLayer::kTagContentBox);
    Node* firstHeart = popped->getRankingBar()->getBackdrop()->getChildByTag(RankingBar::kTagFirstFullHeart);
    EXPECT_EQ(box->getScale(), 0);
    EXPECT_EQ(firstHeart->getScale(), 0) << "the hearts pop in";
    EXPECT_EQ(popped->getCreditDiamondBar()->getScale(), 1) << "the coin bar shows at once";
    step(10);
    EXPECT_EQ(box->getScale(), 0) << "still waiting out its 0.2 s";
    step(100);
    EXPECT_FLOAT_EQ(box->getScale(), 1);
    EXPECT_FLOAT_EQ(firstHeart->getScale(), 1);

    BaseStatusLayer* still = show(BaseStatusLayer::create(false, true));
    EXPECT_EQ(still->getChildByTag(BaseStatusLayer::kTagContentBox)->getScale(), 1);
    EXPECT_EQ(still->getCreditDiamondBar()->getScale(), 0) << "the coin bar pops in";
    Node* back = still->getChildByTag(BaseStatusLayer::kTagButtonMenu)->getChildByTag(BaseStatusLayer::kTagBackButton);
    // Neither flag governs the buttons: here the content stands still and they still grow in.
    EXPECT_LT(back->getScale(), 1) << "the buttons always make their entry";
    step(100);
    EXPECT_FLOAT_EQ(still->getCreditDiamondBar()->getScale(), 1);
    // Breathing keeps changing the scale after the entry, so an exact 1 cannot be expected.
    EXPECT_GT(back->getScale(), 0.9f);
    EXPECT_EQ(back->numberOfRunningActions(), 1u) << "breathing after its entry";
}

TEST_F(BaseStatusLayerTest, CachedListsSendNoRequestAndShowTheCachedUnreadCount) {
    // Three unread messages are cached, and the badge must show them without asking the server.
    cacheLists(3);
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    Node* badge = frame->getRankingBar()->getUnreadBadge();
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_EQ(static_cast<Label*>(badge->getChildByTag(RankingBar::kTagUnreadLabel))->getString(), "3");
    step(10);
    EXPECT_EQ(client()->getPendingCount(), 0u);
    EXPECT_EQ(friendListRequests(), 0u);
}

TEST_F(BaseStatusLayerTest, TheFriendListAnswerFillsTheProfileAndTheBadge) {
    ASSERT_TRUE(logIn());
    // One list present and one missing is the case that matters: the frame must ask unless it has
    // both.
    profile()->initMessageBoxArray();  // the friend list is missing: that is enough to ask
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(friendListRequests(), 1u);
    ASSERT_NE(profile()->getFriendListArray(), nullptr);
    // The mascots are added only for a player without friends, as the next test shows, so the
    // count here is one player and five friends.
    EXPECT_EQ(profile()->getFriendListArray()->count(), 6u) << "the player and five friends, no mascots";
    ASSERT_NE(profile()->getMessageBoxArray(), nullptr);
    EXPECT_EQ(profile()->getMessageBoxArray()->count(), 4u);
    Node* badge = frame->getRankingBar()->getUnreadBadge();
    EXPECT_EQ(badge->getOpacity(), 255);
    EXPECT_EQ(static_cast<Label*>(badge->getChildByTag(RankingBar::kTagUnreadLabel))->getString(), "4");
    EXPECT_GT(profile()->getWeeklyCountDownMinute(), 0);
    EXPECT_EQ(frame->getPendingTransfers().getRequests()->count(), 1u) << "kept until the frame goes";

    // The next frame finds both lists and asks nothing.
    show(BaseStatusLayer::create(false, false));
    step(5);
    EXPECT_EQ(friendListRequests(), 1u);
}

TEST_F(BaseStatusLayerTest, ALonelyPlayerGetsTwoMascotsAndNoMessagesHideTheBadge) {
    // The server is reset to a player with no friends and no messages before logging in, so the
    // answer holds the player alone.
    ASSERT_TRUE(server().control(R"({"op":"reset","friends":0,"seed_messages":false})")["ok"].GetBool());
    ASSERT_TRUE(logIn());
    BaseStatusLayer* frame = BaseStatusLayer::create(false, false);
    // The badge is made visible first; its opacity of 0 at the end is then the work of the answer
    // and not its starting state.
    frame->getRankingBar()->updateMsgLabel(9);  // before any pass can hand the answer over
    show(frame);
    ASSERT_TRUE(waitForAnswers());
    Array* friends = profile()->getFriendListArray();
    ASSERT_NE(friends, nullptr);
    // The player and two mascots make three.
    ASSERT_EQ(friends->count(), 3u);
    const char* names[] = {"", "Vozid", "Zizo"};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* record = friends->objectAtIndexAs<Dictionary>(i);
        // The mascots carry the player's own id, so they can be told apart only by name and fbid.
        EXPECT_EQ(record->valueForKey("id"), "10001");
        EXPECT_EQ(record->valueForKey("name"), names[i]);
    }
    EXPECT_EQ(friends->objectAtIndexAs<Dictionary>(1)->valueForKey("fbid"), "I_AM_VOZID");
    // An empty list counts as present, so a later frame need not ask again on its account.
    ASSERT_NE(profile()->getMessageBoxArray(), nullptr) << "empty, not absent";
    EXPECT_EQ(profile()->getMessageBoxArray()->count(), 0u);
    EXPECT_EQ(frame->getRankingBar()->getUnreadBadge()->getOpacity(), 0);
}

TEST_F(BaseStatusLayerTest, ARefusedOrFailedFriendListChangesNothing) {
    // Before any login the user id is empty: the server knows no such player.
    show(BaseStatusLayer::create(false, false));
    ASSERT_TRUE(waitForAnswers());
    // The request does go out and is refused; the count tells this from a frame that never asked.
    EXPECT_EQ(friendListRequests(), 1u);
    EXPECT_EQ(profile()->getFriendListArray(), nullptr);
    EXPECT_EQ(profile()->getMessageBoxArray(), nullptr);

    ASSERT_TRUE(logIn());
    // The login before this rules out an unknown player, so the failure comes from the injected
    // fault alone.
    ASSERT_TRUE(server().fault("/getFbFriendList", "status"));
    show(BaseStatusLayer::create(false, false));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(friendListRequests(), 2u);
    EXPECT_EQ(profile()->getFriendListArray(), nullptr);
    EXPECT_EQ(director()->getRunningScene()->getChildren().front()->getChildByTag(10000), nullptr)
        << "no message box";
}

TEST_F(BaseStatusLayerTest, BarButtonsOpenTheirScreensWithTheValueOfTheScreenKind) {
    // One row per screen kind, giving the value each button must hand to the screen it opens.
    struct Case {
        int kind;
        int shop;
        int messageBox;
        int heartShop;
    };
    // Kind 5, for instance, opens either shop with 7, and the message box and the heart shop with
    // 4.
    const Case cases[] = {{0, 1, 0, 0}, {1, 3, 1, 1}, {2, 4, 0, 2}, {3, 1, 0, 0}, {4, 1, 0, 0}, {5, 7, 4, 4}};
    using Press = void (BaseStatusLayer::*)();
    struct Button {
        Press press;
        const char* screen;
        // A pointer to a member picks the column of Case for a button, so the diamond and coin
        // shops can share one.
        int Case::*value;
    };
    const Button buttons[] = {{&BaseStatusLayer::creditDiamondBarDidClickAddDiamond, "BuyDiamondLayer", &Case::shop},
                              {&BaseStatusLayer::creditDiamondBarDidClickAddCredit, "BuyCreditLayer", &Case::shop},
                              {&BaseStatusLayer::rankingBarDidClickMessageBox, "MessageBoxLayer", &Case::messageBox},
                              {&BaseStatusLayer::rankingBarDidClickAddHeart, "BuyHeartLayer", &Case::heartShop}};
    for (const Case& c : cases) {
        for (const Button& b : buttons) {
            SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << b.screen);
            cacheLists();
            // A press replaces the frame with the screen it opens, so each of the 24 pairs starts
            // from a new frame.
            KindScreen* frame = show(KindScreen::create(c.kind));
            (frame->*b.press)();
            // The number after the screen's name is the value passed on, so this checks the target
            // and its argument together.
            EXPECT_EQ(shownScreen(), std::string(b.screen) + " " + std::to_string(c.*b.value));
        }
    }
}

TEST_F(BaseStatusLayerTest, AddHeartLogsItsEventAndAKindOutsideTheTableOpensNothing) {
    cacheLists();
    // The history is shared by the whole process, so it is emptied here to leave only what this
    // test causes.
    analytics::AnalyticsClient::shared().clearHistory();
    KindScreen* frame = show(KindScreen::create(5));
    // The buttons need their entry behind them before a touch at their centre can land.
    step(100);
    // Uses a real touch, unlike the table test, so the path from the menu to the handler is
    // covered as well.
    TouchDriver::tapCentreOf(frame->getRankingBar()->getMenu()->getChildByTag(RankingBar::kTagAddHeart));
    std::vector<analytics::AnalyticsRecord> expected = {
        {"logEvent", "Click_Rate", {{"Section", "Add_Life_Button"}}}};
    // Comparing the whole history also shows that the event is logged once and nothing else with
    // it.
    EXPECT_EQ(analytics::AnalyticsClient::shared().history(), expected);
    EXPECT_EQ(shownScreen(), "BuyHeartLayer 4");

    // The table covers kinds 0 to 5, so 9 has no row and the presses must leave the frame where it
    // is.
    KindScreen* odd = show(KindScreen::create(9));
    odd->creditDiamondBarDidClickAddDiamond();
    odd->rankingBarDidClickMessageBox();
    step(3);
    EXPECT_EQ(director()->getRunningScene()->getChildren().front(), odd);
    analytics::AnalyticsClient::shared().clearHistory();
}

TEST_F(BaseStatusLayerTest, SwitchedOffButtonsTakeNoTouchesUntilSwitchedOn) {
    cacheLists();
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    // Switched off while the entry is still running; the tap after 100 passes shows that the end
    // of the entry does not switch the menus on again.
    frame->disableAllButtons();
    EXPECT_FALSE(frame->getRankingBar()->getMenu()->isTouchEnabled());
    EXPECT_FALSE(frame->getCreditDiamondBar()->getMenu()->isTouchEnabled());
    EXPECT_FALSE(static_cast<Menu*>(frame->getChildByTag(BaseStatusLayer::kTagButtonMenu))->isTouchEnabled());
    step(100);
    TouchDriver::tapCentreOf(frame->getRankingBar()->getMenu()->getChildByTag(RankingBar::kTagAddHeart));
    step(3);
    // Had the touch been taken, the heart shop would now stand in the frame's place.
    EXPECT_EQ(director()->getRunningScene()->getChildren().front(), frame);
    frame->enableAllButtons();
    EXPECT_TRUE(frame->getRankingBar()->getMenu()->isTouchEnabled());
    EXPECT_TRUE(frame->getCreditDiamondBar()->getMenu()->isTouchEnabled());
    EXPECT_TRUE(static_cast<Menu*>(frame->getChildByTag(BaseStatusLayer::kTagButtonMenu))->isTouchEnabled());
}

TEST_F(BaseStatusLayerTest, ABonusShowsTheNewTotalsAtOnce) {
    cacheLists();
    BaseStatusLayer* frame = show(BaseStatusLayer::create(false, false));
    // Set after the frame is shown, so its labels still hold the old totals until the notification
    // comes.
    profile()->setCredit(1500);
    profile()->setDiamond(12);
    // No pass follows before the labels are read, so the update has to happen within the post
    // itself.
    post("resumegamedidgetbonus");
    EXPECT_EQ(frame->getCreditDiamondBar()->getCreditLabel()->getString(), "1,500");
    EXPECT_EQ(frame->getCreditDiamondBar()->getDiamondLabel()->getString(), "12");
}

TEST_F(BaseStatusLayerTest, BackAndPlayCaptionsAreSetWhenAsked) {
    cacheLists();
    BaseStatusLayer* frame = BaseStatusLayer::create(false, false);
    frame->setBackButtonText("BACK");
    frame->setPlayButtonText("PLAY");
    Node* menu = frame->getChildByTag(BaseStatusLayer::kTagButtonMenu);
    // The captions are found by tag: 1005 inside back button 1002, and 1006 inside play button
    // 1003.
    EXPECT_EQ(static_cast<Label*>(menu->getChildByTag(1002)->getChildByTag(1005))->getString(), "BACK");
    EXPECT_EQ(static_cast<Label*>(menu->getChildByTag(1003)->getChildByTag(1006))->getString(), "PLAY");
}

// Without its pictures the bars and the board refuse to be built, and the frame stands
// without them rather than failing or crashing on their absence.
TEST_F(BaseStatusLayerTest, MissingPicturesLeaveOutWhatCannotBeBuilt) {
    cacheLists();
    FileUtils::getInstance()->setSearchPaths({});
    EXPECT_EQ(RankingBar::create(0, 0, 0), nullptr);
    EXPECT_EQ(CreditDiamondBar::create(0, 0), nullptr);
    // Both entry flags are on, so the animations are also asked of parts that were never built.
    BaseStatusLayer* frame = show(BaseStatusLayer::create(true, true));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getRankingBar(), nullptr);
    EXPECT_EQ(frame->getCreditDiamondBar(), nullptr);
    EXPECT_EQ(frame->getContentBox(), nullptr);
    // From here on, each call works on bars that are null and must skip them; reaching the end of
    // the test is the check.
    frame->disableAllButtons();
    frame->enableAllButtons();
    frame->updateCreditShowAnimated();
    frame->indicatorStartAnimating();
    // The handler for this normally writes to the coin bar's labels, which do not exist here.
    NotificationCenter::getInstance()->postNotification("resumegamedidgetbonus");
    profile()->setLife(2);
    profile()->setUpdateHeartBeginTime();
    frame->updateTimeHeart();
    frame->startAddHeartTimer(1);
    // Lets anything scheduled by the calls above run while the bars are still absent.
    step(10);
}

}  // namespace
