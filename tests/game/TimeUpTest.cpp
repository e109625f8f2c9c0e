/*
 * Plays one-second games until the clock runs out and checks what follows on the real screen: the
 * caption, the final bonus of the specials left on the board, the continue offer, and then a
 * purchase, a refusal or the end screen. Time is counted in passes of a sixtieth of a second, so
 * the tests place their checks just before or after an expected moment. The inherited game pointer
 * is shared by the helpers and must be cleared once the play screen has been left. The last two
 * tests leave a running game through the pause board instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServerScreenFixture.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "game/ContinueLayer.h"
#include "game/EndGameLayer.h"
#include "game/GameLayer.h"
#include "shop/BuyDiamondLayer.h"
#include "game/KeyBoard3.h"
#include "game/PauseLayer.h"
#include "social/GetFriendLayer.h"
#include "game/TopBar.h"

namespace {

using game_testing::ServerScreenFixture;

// A game of one second played to its end, with the stand-in server for the continue
// purchase and the end-of-game upload.
class TimeUpTest : public ServerScreenFixture {
protected:
    void SetUp() override {
        ServerScreenFixture::SetUp();
        // The caption's picture depends on the language, and the first test expects the English
        // one.
        setLanguage(kLanguageEnglish);
    }

    // A game of one second on the given board, played until its clock runs out.
    void playToTimeUp(const std::vector<std::string>& board) {
        startGame(7, 1);
        // The board is replaced only after the game has started, as there is no play screen to put
        // it on before.
        setBoard(board);
        runUntilFinishing();
    }
    void runUntilFinishing() {
        // Gives up after 1800 passes, or 30 seconds of game time, so a clock that never ends fails
        // the assertion below instead of hanging.
        for (int frame = 0; frame < 60 * 30 && !game->isFinishing(); ++frame) step();
        ASSERT_TRUE(game->isFinishing());
    }
    ContinueLayer* offer() const { return dynamic_cast<ContinueLayer*>(game->getChildByTag(GameLayer::kContinueOfferTag)); }
    // The offer can already be a child of the game while its scale is still 0; only a visible one
    // counts.
    bool offerShowing() const { return offer() && offer()->getScale() != 0; }
    // Passes until the offer shows; the seconds that took.
    float secondsUntilTheOffer(float limit = 10) {
        int frames = 0;
        // An offer that never comes yields about the limit itself, which the callers' EXPECT_NEAR
        // checks then reject. An offer already on screen yields 0.
        while (!offerShowing() && frames < limit * 60) {
            step();
            ++frames;
        }
        return static_cast<float>(frames) / 60;
    }
    void pressContinue() {
        run(1);  // the offer's buttons pop in
        tapNode(offer()->getChildByTag(ContinueLayer::kContinueMenuTag)->getChildByTag(ContinueLayer::kContinueButtonTag));
    }
    // The end screen is recognised as the first child of the running scene; with another screen
    // there, or none, the result is null.
    EndGameLayer* endOfGame() const {
        engine::Scene* running = director()->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<EndGameLayer*>(running->getChildren().front());
    }
    // The game ends: after the scene switch the play screen is gone.
    EndGameLayer* waitForTheEnd() {
        for (int frame = 0; frame < 60 * 20 && !endOfGame(); ++frame) step();
        // Cleared even when the wait has timed out, so a test must read what it needs from the
        // game before calling this.
        game = nullptr;
        return endOfGame();
    }
    void givePlayer(long gems) {
        // A failed login leaves only this helper, before the amounts are set; the calling test
        // runs on.
        ASSERT_TRUE(loginAsGuest());
        UserInfo::sharedInfo()->setDiamond(gems);
        UserInfo::sharedInfo()->setCredit(1000);
    }
};

TEST_F(TimeUpTest, WithoutSpecialsTheCaptionLeadsStraightToTheOffer) {
    playToTimeUp(quietBoard());
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(clockRunning());
    // The caption hangs on the scene beside the game layer, not inside it, and is drawn last.
    engine::Node* caption = game->getParent()->getChildren().back();
    ASSERT_NE(dynamic_cast<engine::Sprite*>(caption), nullptr);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(caption)->getPictureName(), "pop_word_timesup_en.png");
    EXPECT_EQ(caption->getZOrder(), 10);
    EXPECT_EQ(caption->getPosition(), engine::Vec2(320, 580));
    run(0.3f);
    // The caption takes 0.2 s to grow to 2 and 0.2 s to shrink to 1, so at 0.3 s it is halfway
    // back: 2 - 1 x 0.5 = 1.5.
    EXPECT_FLOAT_EQ(caption->getScale(), 2 - (2 - 1) * 0.1f / 0.2f) << "up to 2, then back to 1";

    // The offer is due 1.95 s after time-up, and 0.3 s of that has already run.
    EXPECT_NEAR(secondsUntilTheOffer(), 1.95f - 0.3f, 0.05f) << "no half-second wait without specials";
    EXPECT_TRUE(UserInfo::sharedInfo()->getContinued());
    // Either sign will do: the offer's timer is already scheduled or its mascot is still moving
    // in.
    EXPECT_TRUE(offer()->isScheduled(&ContinueLayer::startRadialTimer) ||
                offer()->getChildByTag(ContinueLayer::kMascotTag)->numberOfRunningActions() > 0);
}

TEST_F(TimeUpTest, TheFinalBonusFiresEachSpecialHalfASecondApartAndRaisesTheCombo) {
    // The bombs stand in opposite corners, so neither blast clears the other and both get to fire.
    playToTimeUp(quietBoard({{"0,0", "B"}, {"6,6", "B"}}));
    const float scoreAtTimeUp = game->getScore();
    // The first bomb is due at 1.95 + 0.5 = 2.45 s. This stops at 2.40, the next run at 2.50, and
    // the one after at 3.00, just past the second bomb at 2.95.
    run(1.95f + 0.45f);
    EXPECT_EQ(game->getCombo(), 0) << "the first waits half a second after the caption";
    run(0.1f);
    EXPECT_EQ(game->getCombo(), 1);
    const float afterFirst = game->getScore();
    EXPECT_GT(afterFirst, scoreAtTimeUp);
    run(0.5f);
    EXPECT_EQ(game->getCombo(), 2) << "the settle during the bonus opens no combo window";
    EXPECT_GT(game->getScore(), afterFirst);
    EXPECT_FALSE(offerShowing());
    // Half a second after the last special the list is found empty, half a second later
    // the offer shows.
    EXPECT_NEAR(secondsUntilTheOffer(), 0.45f + 0.5f, 0.02f);
    EXPECT_FALSE(clockRunning());
    EXPECT_TRUE(game->getKeyboard()->isLocked());
}

TEST_F(TimeUpTest, SpecialsAnEarlierBlastClearedAreSkippedAndTheOfferWaitsASecond) {
    // The bomb's blast takes the cross beside it.
    playToTimeUp(quietBoard({{"3,3", "B"}, {"3,4", "X"}}));
    // Stops at 2.50 s, just after the bomb at 2.45. The next look at the list comes at 2.95, so
    // the following half second covers it.
    run(1.95f + 0.5f + 0.05f);
    EXPECT_EQ(game->getCombo(), 1);
    run(0.5f);
    EXPECT_EQ(game->getCombo(), 1) << "the cleared cross does not fire";
    EXPECT_FALSE(offerShowing());
    // Half a second after the bomb the cross is found cleared; a full second later the
    // offer shows.
    EXPECT_NEAR(secondsUntilTheOffer(), 1.0f - 0.05f, 0.02f);
}

TEST_F(TimeUpTest, ABoughtContinueAddsSixteenSecondsAndRunsTheStartShowAgain) {
    givePlayer(20);
    playToTimeUp(quietBoard());
    // Time-up leaves the clock slightly below zero, so the 16 seconds are later added to this
    // value rather than compared with a plain 16.
    const float leftAtTimeUp = game->getTopBar()->getRemainTime();
    secondsUntilTheOffer();
    pressContinue();
    ASSERT_TRUE(pumpUntilAnswered());
    step();
    EXPECT_EQ(offer(), nullptr) << "the offer is removed";
    EXPECT_FALSE(game->isFinishing());
    EXPECT_TRUE(UserInfo::sharedInfo()->getItemEnable()[kConsumableGoodsContinue]);
    // The continue takes five gems: 20 become 15.
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 15);
    EXPECT_FALSE(game->getKeyboard()->isLocked());
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), leftAtTimeUp + 16);
    EXPECT_EQ(game->getHintCountdown(), 4);
    EXPECT_NE(game->getChildByTag(GameLayer::kStartGlowTag), nullptr) << "the start show runs again";
    EXPECT_FALSE(clockRunning());
    EXPECT_FALSE(game->isScheduled(&GameLayer::comboTimer));
    // The clock stands still during the start show, which is over within 2.6 s.
    run(2.6f);
    EXPECT_TRUE(clockRunning());

    // The second time-up of the game ends it without an offer.
    runUntilFinishing();
    EndGameLayer* end = waitForTheEnd();
    ASSERT_NE(end, nullptr);
}

TEST_F(TimeUpTest, ARefusedOrFailedPurchaseKeepsTheGameOnTheOffer) {
    givePlayer(20);
    playToTimeUp(quietBoard());
    secondsUntilTheOffer();
    // The buttons pop in once, so both rounds of the loop can tap without waiting again.
    run(1);
    const struct {
        const char* kind;
        const char* fields;
    } faults[] = {{"code", R"("code":3)"}, {"status", R"("http_status":502)"}};
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.kind);
        ASSERT_TRUE(server().fault("/buyCgdItem", fault.kind, fault.fields));
        tapNode(offer()->getChildByTag(ContinueLayer::kContinueMenuTag)->getChildByTag(ContinueLayer::kContinueButtonTag));
        ASSERT_TRUE(pumpUntilAnswered());
        step();
        ASSERT_TRUE(offerShowing());
        // Exactly one box also shows that the box of the round before has gone.
        ASSERT_EQ(boxesOn(offer()).size(), 1u);
        EXPECT_TRUE(game->isFinishing());
        EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 20);
        EXPECT_FALSE(UserInfo::sharedInfo()->getItemEnable()[kConsumableGoodsContinue]);
        run(0.5f);
        // The box has to be closed here, or the next round would find two.
        tapNode(boxesOn(offer())[0]->getMenu()->getChildByTag(BaseAlertLayer::kTagCloseButton));
    }
}

TEST_F(TimeUpTest, TheOffersClockRunningOutEndsTheGameWithItsScore) {
    // The bomb fires in the final bonus, so there is a score above zero to hand over.
    playToTimeUp(quietBoard({{"6,6", "B"}}));
    secondsUntilTheOffer();
    const int score = static_cast<int>(game->getScore());
    EXPECT_GT(score, 0);
    // Only sounds from here on count; those of the play and the bonus are dropped.
    engine::AudioEngine::getInstance()->clearHistory();
    run(10.5f);
    EndGameLayer* end = waitForTheEnd();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->getScore(), score);
    EXPECT_EQ(timesPlayed("sfx_win.wav"), 1u);
    // The default is true, so a key that was never written would fail too: false must really be
    // stored.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBool(GameLayer::kInGameKey, true));
}

TEST_F(TimeUpTest, TheCloseCrossEndsTheGameAndTheScoreItemAddsTenPercent) {
    setItem(kConsumableGoodsScoreBonus);
    // This is a toggle, so it turns the sound off only because the switch starts out on.
    UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
    playToTimeUp(quietBoard({{"6,6", "B"}}));
    secondsUntilTheOffer();
    const float score = game->getScore();
    run(1);
    engine::AudioEngine::getInstance()->clearHistory();
    tapNode(offer()->getCloseMenu()->getChildByTag(ContinueLayer::kCloseButtonTag));
    EndGameLayer* end = waitForTheEnd();
    ASSERT_NE(end, nullptr);
    // The sum is made in double, narrowed to float and then cut to whole points, in that order,
    // since narrowing can change the last digit. A score of 55 gives 60.5 and so 60.
    EXPECT_EQ(end->getScore(), static_cast<int>(static_cast<float>(score + score * 0.1)));
    EXPECT_EQ(timesPlayed("sfx_win.wav"), 0u) << "the sound switch is off";
}

TEST_F(TimeUpTest, TheGemShopIsPushedOverTheGameAndTheOfferWaitsForTheReturn) {
    // One gem short of the price of five, so pressing continue brings up a box with a buy button
    // instead of a purchase.
    givePlayer(4);
    playToTimeUp(quietBoard());
    secondsUntilTheOffer();
    pressContinue();
    run(0.5f);
    auto boxes = boxesOn(offer());
    ASSERT_EQ(boxes.size(), 1u);
    tapNode(boxes[0]->getMenu()->getChildByTag(ContinueLayer::kBuyButtonTag));
    run(0.2f);
    engine::Scene* shop = director()->getRunningScene();
    ASSERT_NE(shop, game->getParent());
    ASSERT_FALSE(shop->getChildren().empty());
    auto* gemShop = dynamic_cast<BuyDiamondLayer*>(shop->getChildren().front());
    ASSERT_NE(gemShop, nullptr);
    // Twice as long as the offer's clock needs to run out, so a game that kept running under the
    // shop would have ended by now.
    run(20);
    EXPECT_TRUE(game->isFinishing()) << "covered, the game waits";

    gemShop->backDidClicked(nullptr);
    step(2);
    EXPECT_EQ(director()->getRunningScene(), game->getParent());
    EXPECT_TRUE(offerShowing());
    EXPECT_TRUE(game->isFinishing());
}

TEST_F(TimeUpTest, EndGameOnThePauseBoardLeavesForTheRankingWithoutAnUpload) {
    givePlayer(20);
    startGame();
    skipStartShow();
    engine::Node* buttons = game->getTopBar()->getChildByTag(TopBar::kButtonMenuTag);
    tapNode(buttons->getChildByTag(TopBar::kPauseButtonTag));
    // Longer than the one-second fade, so the pause board's scene is the running one.
    run(2);
    auto* board = dynamic_cast<PauseLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(board, nullptr);
    EXPECT_FALSE(board->isHowToPlayFirst());
    tapNode(board->getBoard()->getChildByTag(PauseLayer::kMenuTag)->getChildByTag(PauseLayer::kEndGameTag));
    step(3);
    game = nullptr;
    EXPECT_NE(dynamic_cast<GetFriendLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);
    // Waits for pending requests before reading the log, so that an upload still on its way would
    // be counted.
    ASSERT_TRUE(pumpUntilAnswered());
    EXPECT_TRUE(requestsTo("/uploadScore").empty());
}

TEST_F(TimeUpTest, TheHelpButtonOpensTheRulesAndTheirBackButtonReturnsToTheGame) {
    startGame();
    skipStartShow();
    engine::Node* buttons = game->getTopBar()->getChildByTag(TopBar::kButtonMenuTag);
    tapNode(buttons->getChildByTag(TopBar::kHelpButtonTag));
    run(2);
    auto* board = dynamic_cast<PauseLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(board->isHowToPlayFirst());
    // The rules come first here, so the pause board itself is kept at scale 0.
    EXPECT_EQ(board->getBoard()->getScale(), 0);
    EXPECT_NE(board->getChildByTag(PauseLayer::kHowToPlayPanelTag), nullptr);
    tapNode(board->getBackButton());
    step(2);
    EXPECT_EQ(director()->getRunningScene(), game->getParent());
    EXPECT_TRUE(clockRunning());
}

}  // namespace
