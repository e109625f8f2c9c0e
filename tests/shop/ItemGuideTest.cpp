/*
 * Takes the item selection through the guided first play, from the first text to the request that
 * starts the game, and checks at each stop what can be touched. The guide moves on in two ways:
 * NEXT turns its texts, while BUY and USE on the free item do the steps in between, so the order
 * of calls matters. List and button menu are locked separately, and the finger shows which part is
 * open. The other tests cover a list that cannot carry the guide and requests that are refused or
 * dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "ItemSelectionFixture.h"
#include "core/Localization.h"
#include "engine/input/Menu.h"
#include "game/TutorialLayer.h"

using namespace engine;

namespace {

// The item selection during the first play: only the fourth record of the list, the free
// item 7, and the guide's three texts.
class ItemGuideTest : public shop_testing::ItemSelectionFixture {
protected:
    void SetUp() override {
        // The base class prepares the profile first; tutorial mode has to be on before a screen is
        // opened, since the guide depends on it.
        ItemSelectionFixture::SetUp();
        profile()->setTutorialMode(true);
    }

    static constexpr int kGuideFrames = 30;  // the guide comes 0.3 s after the list

    BuyItemLayer* openWithGuide() {
        BuyItemLayer* screen = open();
        step(kGuideFrames);
        return screen;
    }

    // The guide's NEXT as the player presses it, once the bubble has popped in.
    static void pressNext(BuyItemLayer* screen) {
        step(60);
        tap(screen->getGuide()->getNextButton());
    }

    // The finger has the same tag in both places but a different parent: the list container while
    // it points at a row, the screen itself once it points at PLAY. A null from one lookup
    // therefore tells that it is not in that place.
    static Node* listFinger(BuyItemLayer* screen) {
        return screen->getListContainer()->getChildByTag(BuyItemLayer::kTagFinger);
    }
    static Node* screenFinger(BuyItemLayer* screen) { return screen->getChildByTag(BuyItemLayer::kTagFinger); }

    // The finger bobs up to 10 points below where it was put.
    static ::testing::AssertionResult pointsFrom(const Node* finger, Vec2 at) {
        if (!finger) return ::testing::AssertionFailure() << "no finger";
        const Vec2& p = finger->getPosition();
        // The bobbing is vertical, so x must match exactly while y has a range: put at y 200, the
        // finger may be found from 190 to 200, but not at 201.
        if (p.x == at.x && p.y <= at.y && p.y >= at.y - 10) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "finger at (" << p.x << "," << p.y << "), put at (" << at.x << ","
                                             << at.y << ")";
    }

    // Through the guide to its last step, the finger at PLAY.
    static void walkToPlay(BuyItemLayer* screen) {
        // Calls the handlers directly, which spares the waits for the bubble that pressNext needs.
        // The order is fixed: two confirmations open the list, BUY brings up the choosing text,
        // the third confirmation opens the list again, and USE moves the finger to PLAY. The
        // frames at the end let PLAY be tapped right afterwards.
        screen->TutorialLayerDidClickConfirmBtn();
        screen->TutorialLayerDidClickConfirmBtn();
        screen->onBuyItemClick(buyButton(screen, 0));
        screen->TutorialLayerDidClickConfirmBtn();
        screen->onUseItemClick(screen->getUseButton(BuyItemLayer::kGuideItemId));
        step(kPopInFrames);
    }
};

TEST_F(ItemGuideTest, TheGuideLeadsThroughTheFreeItemItsChoiceAndPlay) {
    BuyItemLayer* screen = openWithGuide();
    // Item 7 is the fourth record but the first and single row, so its BUY button is found by row
    // 0, while its USE button and its count are found by item id 7.
    ASSERT_EQ(screen->getTableArray()->count(), 1u);
    EXPECT_NE(screen->getUseButton(7), nullptr);
    TutorialLayer* guide = screen->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStage(), 0);
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_5"));
    EXPECT_FALSE(buttonMenuTouchable(screen));
    EXPECT_FALSE(listTouchable(screen));

    // Closing a box while the guide runs enables nothing.
    screen->jsonManagerDidFail(nullptr, "-1");
    screen->baseAlertLayerDidClickClose(box(screen, BuyItemLayer::kTagFailureBox));
    EXPECT_FALSE(buttonMenuTouchable(screen));

    pressNext(screen);
    EXPECT_EQ(guide->getStage(), 1);
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_6"));

    pressNext(screen);
    // With NEXT switched off the guide can go on through BUY alone. The list is opened for that,
    // while the menu with PLAY and Back stays locked.
    EXPECT_FALSE(guide->getNextMenu()->isTouchEnabled());
    ASSERT_NE(listFinger(screen), nullptr);
    Node* rows = screen->getRowMenu();
    // A button's position is relative to the row menu, so the menu's own position is added before
    // the offset to get a point in the list container, where the finger lives.
    EXPECT_TRUE(
        pointsFrom(listFinger(screen), rows->getPosition() + buyButton(screen, 0)->getPosition() + Vec2(-10, -110)));
    EXPECT_TRUE(listTouchable(screen));
    EXPECT_FALSE(buttonMenuTouchable(screen));

    // The free item: no request.
    tap(buyButton(screen, 0));
    EXPECT_EQ(countShown(screen, 7), "1");
    // The profile keeps its count under kConsumableGoodsMagicBomb, the screen under item id 7;
    // both must show the one item gained.
    EXPECT_EQ(profile()->getItemCount(kConsumableGoodsMagicBomb), 1);
    EXPECT_EQ(guide->getStage(), 2);
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_7"));
    // The finger is hidden by scaling it to 0, not removed, so the lookup still finds it and the
    // next step can show it again at scale 1 over the USE button.
    EXPECT_EQ(listFinger(screen)->getScale(), 0);
    EXPECT_FALSE(listTouchable(screen));
    EXPECT_EQ(screen->getTutorialActionDone(), 0);

    pressNext(screen);
    EXPECT_EQ(listFinger(screen)->getScale(), 1);
    EXPECT_TRUE(
        pointsFrom(listFinger(screen), rows->getPosition() + screen->getUseButton(7)->getPosition() + Vec2(10, -120)));
    EXPECT_TRUE(listTouchable(screen));

    // BUY again before the choice shows the choosing text once more.
    tap(buyButton(screen, 0));
    // A second BUY gives no second item: the count stays 1 and the stage stays 2. It does bring
    // the text back, so NEXT has to be pressed once more before USE.
    EXPECT_EQ(guide->getStage(), 2);
    EXPECT_EQ(countShown(screen, 7), "1");
    EXPECT_EQ(screen->getTutorialActionDone(), 0);
    pressNext(screen);

    tap(screen->getUseButton(7));
    EXPECT_TRUE(profile()->getItemEnable()[kConsumableGoodsMagicBomb]);
    // Choosing takes the item out of the count, from 1 to 0, and marks it as enabled for the
    // coming game.
    EXPECT_EQ(countShown(screen, 7), "0");
    EXPECT_EQ(listFinger(screen), nullptr);
    ASSERT_NE(screenFinger(screen), nullptr);
    EXPECT_TRUE(pointsFrom(screenFinger(screen), screen->getPlayButton()->getPosition() + Vec2(0, -100)));
    // PLAY and Back share this menu, so opening it for PLAY would open Back as well; Back is
    // disabled on its own to keep the player in the guide.
    EXPECT_TRUE(buttonMenuTouchable(screen));
    EXPECT_FALSE(screen->getBackButton()->isEnabled());
    // The choice cannot be undone.
    screen->onUseItemClick(screen->getUseButton(7));
    EXPECT_TRUE(profile()->getItemEnable()[kConsumableGoodsMagicBomb]);
    // Read after BUY was tapped twice, so it covers the repeated tap as well as the first.
    EXPECT_TRUE(server().log("/buyCgdItem").empty());

    step(kPopInFrames);
    tap(screen->getPlayButton());
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(server().log("/playGame").size(), 1u);
    // The chosen item travels with the play request under its id, with the same 0 that its row now
    // shows.
    EXPECT_EQ(field(server().log("/playGame")[0], "cgdList"), "{7:0}");
    EXPECT_EQ(field(server().log("/playGame")[0], "heart"), "4");
}

// Without item 7 as the fourth record the guide has no row: it is left out, and the
// screen works as in any game.
TEST_F(ItemGuideTest, AListWithoutTheFreeItemInItsPlaceLeavesTheGuideOut) {
    // The row comes from the fourth place, whatever stands there. In the first case that is item
    // 8, which gives one row but no guide; with three records there is no fourth, and "12" is no
    // item, so both leave the list empty.
    struct Case {
        const char* name;
        std::string records;
        std::size_t shown;
    } cases[] = {
        {"item 7 fifth", record("4", 500, 0) + "," + record("5", 800, 0) + "," + record("6", 0, 2) + "," +
                             record("8", 0, 3) + "," + record("7", 300, 0), 1},
        {"three records", record("4", 500, 0) + "," + record("5", 800, 0) + "," + record("7", 300, 0), 0},
        {"a fourth record without an item id", record("4", 500, 0) + "," + record("5", 800, 0) + "," +
                                                   record("6", 0, 2) + "," + record("12", 300, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A reset empties the request log, so one play request can be expected in each round.
        // Logging in and serving the list must follow it and come before the screen opens, because
        // opening asks for the list.
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        ASSERT_TRUE(serveList(c.records));
        BuyItemLayer* screen = openWithGuide();
        EXPECT_EQ(screen->getTableArray()->count(), c.shown);
        EXPECT_EQ(screen->getGuide(), nullptr);
        EXPECT_TRUE(buttonMenuTouchable(screen));
        tap(screen->getPlayButton());
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(server().log("/playGame").size(), 1u);
    }
}

TEST_F(ItemGuideTest, ARefusedOrFailedPlayInTheGuideLeavesPlayToPressAgain) {
    for (const char* kind : {"code", "drop"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        BuyItemLayer* screen = openWithGuide();
        walkToPlay(screen);
        // Set once the guide has reached PLAY, so the first play request is the one that meets it.
        ASSERT_TRUE(server().fault("/playGame", kind));
        tap(screen->getPlayButton());
        ASSERT_TRUE(waitForAnswers());
        // The two failures use different boxes: an answer with an error code opens the one tagged
        // -1, a dropped answer the failure box. The kind is wrapped in a string because comparing
        // two char pointers would compare addresses.
        BaseAlertLayer* shown = box(screen, std::string(kind) == "code" ? -1 : BuyItemLayer::kTagFailureBox);
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(buttonMenuTouchable(screen));
        closeBox(shown);
        EXPECT_TRUE(buttonMenuTouchable(screen));
        // Closing the box returns to the guide's last step and not to the normal screen: PLAY
        // works, while Back and the list remain locked, so the choice made stands.
        EXPECT_FALSE(screen->getBackButton()->isEnabled());
        EXPECT_FALSE(listTouchable(screen));
        tap(screen->getPlayButton());
        ASSERT_TRUE(waitForAnswers());
        // The failed attempt counts too, since the server logs a request even when its answer is
        // refused or dropped.
        EXPECT_EQ(server().log("/playGame").size(), 2u);
    }
}

TEST_F(ItemGuideTest, ARefusedOrFailedListInTheFirstPlayLeavesTheWayBack) {
    for (const char* kind : {"code", "drop"}) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        ASSERT_TRUE(server().fault("/getCgdItemList", kind));
        BuyItemLayer* screen = openWithGuide();
        // Without a list there is no row to point at, so no guide starts even though tutorial mode
        // is on and its delay has passed.
        EXPECT_EQ(screen->getGuide(), nullptr);
        BaseAlertLayer* shown = box(screen, std::string(kind) == "code" ? -1 : BuyItemLayer::kTagFailureBox);
        closeBox(shown);
        EXPECT_TRUE(buttonMenuTouchable(screen));
        // Here Back is enabled once the box is closed, in contrast to a failure at PLAY: with no
        // guide running and no items to choose, it is the player's way out.
        EXPECT_TRUE(screen->getBackButton()->isEnabled());
    }
}

}  // namespace
