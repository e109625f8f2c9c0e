#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ItemSelectionFixture.h"
#include "analytics/AnalyticsClient.h"
#include "engine/audio/AudioEngine.h"
#include "engine/pictures/TextureCache.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"

using namespace engine;

namespace {

class BuyItemPlayTest : public shop_testing::ItemSelectionFixture {
protected:
    // The heart flight, the burst and the pause before the hand-over: about 1.35 s.
    // Frame by frame until the loading screen or the game comes: the loading screen may
    // stay only a frame or two, as its pictures' sizes come from their headers.
    static void waitForHandOver() {
        for (int frame = 0; frame < 90; ++frame) {
            if (dynamic_cast<LoadingLayer*>(currentScreen()) || dynamic_cast<GameLayer*>(currentScreen())) return;
            step(1);
        }
    }

    // Searches the whole recorded history, so a test clears it first to leave out earlier calls.
    static bool audioCalled(const std::string& operation) {
        for (const auto& call : AudioEngine::getInstance()->history())
            if (call.operation == operation) return true;
        return false;
    }
};

TEST_F(BuyItemPlayTest, PlaySendsAHeartLessAndTheChosenItemsInTheListsOrder) {
    ASSERT_TRUE(giveItems(R"({"4": 2, "8": 1})"));
    BuyItemLayer* screen = open();
    // Item 8 is chosen before item 4 on purpose: the request must follow the list's order, not the
    // order of the clicks.
    screen->onUseItemClick(screen->getUseButton(8));
    screen->onUseItemClick(screen->getUseButton(4));
    analytics::AnalyticsClient::shared().clearHistory();

    tap(screen->getPlayButton());
    EXPECT_FALSE(buttonMenuTouchable(screen));
    // A second press cannot follow the first.
    tap(screen->getPlayButton());
    ASSERT_TRUE(waitForAnswers());

    std::vector<server_testing::LoggedRequest> sent = server().log("/playGame");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(field(sent[0], "userId"), "10001");
    EXPECT_EQ(field(sent[0], "heart"), "4");
    // Each pair is the item id and the units left after this game: item 4 goes from 2 to 1, item 8
    // from 1 to 0.
    EXPECT_EQ(field(sent[0], "cgdList"), "{4:1,8:0}");
    EXPECT_EQ(analytics::AnalyticsClient::shared().history().front().toLine(),
              R"(logEvent "Click_Rate" {"Section": "Play_Button"})");
    EXPECT_EQ(profile()->getLife(), 4);
    EXPECT_EQ(profile()->getItemCount(kConsumableGoodsStartSpecials), 1);
    EXPECT_EQ(profile()->getItemCount(kConsumableGoodsClock), 0);
    // The use flag survives the answer because the game that follows still needs it.
    EXPECT_TRUE(profile()->getItemEnable()[kConsumableGoodsStartSpecials]);
    EXPECT_EQ(profile()->getExtraTimeLife(), 0);
    EXPECT_FALSE(buttonMenuTouchable(screen));
}

TEST_F(BuyItemPlayTest, TheSpentHeartStartsTheHeartTimerOnlyBelowFiveHearts) {
    // `sent` is the heart count in the request and `after` the count in the profile. The timer
    // runs for 0 and 4 hearts left but not for 5. A null `plate` means the heart plate is not
    // checked.
    struct Case {
        int hearts;
        const char* sent;
        int after;
        bool timerRuns;
        const char* plate;
    } cases[] = {{1, "0", 0, true, nullptr}, {5, "4", 4, true, nullptr}, {6, "5", 5, false, "+0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hearts);
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        profile()->setLife(c.hearts);
        profile()->resetUpdateHeartBeginTime();
        // A value other than 0 is planted so that the check for 0 below proves it was cleared.
        profile()->saveExtraTimeLife(2);
        BuyItemLayer* screen = open();
        screen->nextDidClicked(nullptr);
        ASSERT_TRUE(waitForAnswers());
        ASSERT_EQ(server().log("/playGame").size(), 1u);
        EXPECT_EQ(field(server().log("/playGame")[0], "heart"), c.sent);
        EXPECT_EQ(profile()->getLife(), c.after);
        EXPECT_EQ(!profile()->isHeartBeginTimeNotSet(), c.timerRuns);
        EXPECT_EQ(profile()->getExtraTimeLife(), 0);
        if (c.plate) {
            EXPECT_EQ(plate(screen), c.plate);
        }
    }
}

TEST_F(BuyItemPlayTest, WithoutAHeartPlayOpensTheHeartShopAndSendsNothing) {
    // The shortage is found before any request goes out, so the log stays empty.
    profile()->setLife(0);
    BuyItemLayer* screen = open();
    tap(screen->getPlayButton());
    EXPECT_EQ(standInShown(), "BuyHeartLayer 1");
    EXPECT_TRUE(server().log("/playGame").empty());
}

TEST_F(BuyItemPlayTest, TheFirstGameOfARunGoesThroughTheLoadingScreenToTheGame) {
    BuyItemLayer* screen = open();
    AudioEngine::getInstance()->clearHistory();
    screen->nextDidClicked(nullptr);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_NE(screen->getChildByTag(BuyItemLayer::kTagBurst), nullptr);
    // One second is still short of the 1.35 s animation, so the shop must be on stage; the next
    // wait carries it past the end.
    step(60);
    EXPECT_EQ(currentScreen(), screen);
    waitForHandOver();
    ASSERT_NE(dynamic_cast<LoadingLayer*>(currentScreen()), nullptr);
    EXPECT_TRUE(audioCalled("stopBackgroundMusic"));

    // Well before the loading screen's 6-s fallback.
    for (int frame = 0; frame < 5 * 60 && !dynamic_cast<GameLayer*>(currentScreen()); ++frame) {
        // Waits for pictures still loading in the background, then gives the main loop a frame to
        // act on them. 300 frames are 5 s, so reaching the game within the loop shows that the
        // loaded pictures led there and not the fallback.
        TextureCache::getInstance()->waitForAsync();
        step(1);
    }
    auto* game = dynamic_cast<GameLayer*>(currentScreen());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getBoardSize(), 7);
    EXPECT_TRUE(profile()->getImageCacheLoaded());
}

TEST_F(BuyItemPlayTest, WithThePicturesLoadedPlayGoesStraightToTheGame) {
    // Stands for a later game of the same run, where the loading screen is skipped.
    profile()->setImageCacheLoaded(true);
    profile()->triggerBackgroundMusicOnOff();
    AudioEngine::getInstance()->clearHistory();
    BuyItemLayer* screen = open();
    screen->nextDidClicked(nullptr);
    ASSERT_TRUE(waitForAnswers());
    waitForHandOver();
    EXPECT_NE(dynamic_cast<GameLayer*>(currentScreen()), nullptr);
    EXPECT_FALSE(audioCalled("stopBackgroundMusic"));
}

TEST_F(BuyItemPlayTest, ARefusedOrFailedPlayChangesNothingAndPlayCanBePressedAgain) {
    struct Case {
        const char* name;
        const char* kind;
        int boxTag;
    } cases[] = {{"refused", "code", -1}, {"failed", "drop", BuyItemLayer::kTagFailureBox}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(server().reset());
        ASSERT_TRUE(logIn());
        // One unit of item 7, so its second request can show that the choice survived the failure.
        ASSERT_TRUE(giveItems(R"({"7": 1})"));
        profile()->setLife(3);
        BuyItemLayer* screen = open();
        screen->onUseItemClick(screen->getUseButton(7));
        ASSERT_TRUE(server().fault("/playGame", c.kind));
        tap(screen->getPlayButton());
        ASSERT_TRUE(waitForAnswers());
        BaseAlertLayer* shown = box(screen, c.boxTag);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(profile()->getLife(), 3);
        EXPECT_EQ(profile()->getItemCount(kConsumableGoodsMagicBomb), 1);
        // Two seconds, longer than the whole hand-over, so a wrongly started one would have
        // changed the screen by now.
        step(120);
        EXPECT_EQ(currentScreen(), screen);
        closeBox(shown);
        tap(screen->getPlayButton());
        ASSERT_TRUE(waitForAnswers());
        EXPECT_EQ(server().log("/playGame").size(), 2u);
        // The fault covered one request, so the second press gets a normal answer. The item is
        // still chosen without another click, and one heart is spent for both presses: 3 becomes
        // 2.
        EXPECT_EQ(field(server().log("/playGame")[1], "cgdList"), "{7:0}");
        EXPECT_EQ(profile()->getLife(), 2);
    }
}

}  // namespace
