#include <gtest/gtest.h>

#include <string>

#include "PlayScreenFixture.h"
#include "app/GameApplication.h"
#include "engine/pictures/Sprite.h"
#include "game/PieceType.h"
#include "game/Pomble.h"
#include "game/TutorialLayer.h"
#include "game/TutorialScript.h"

namespace {

using game_testing::PlayScreenFixture;
using testing_support::TouchDriver;

// The first game after installation, driven with the keys and taps its guide asks for.
class TutorialTest : public PlayScreenFixture {
protected:
    void SetUp() override {
        PlayScreenFixture::SetUp();
        UserInfo::sharedInfo()->setTutorialMode(true);
        // The item selection's guide gives the magic bomb for this game.
        setItem(kConsumableGoodsMagicBomb);
        ASSERT_NE(startGame(), nullptr);
        run(0.4f);
        guide = game->getTutorialGuide();
        ASSERT_NE(guide, nullptr);
    }

    int stage() const { return guide->getStage(); }
    std::string shownText() const { return guide->getShownText(); }
    static std::string text(const char* key) { return getStringWithKey(key); }
    std::string stageText() const { return text(TutorialScript::textKey(stage()).c_str()); }

    // NEXT, once the guide's entry has shown it.
    void pressNext() {
        run(1.0f);
        TouchDriver::tapCentreOf(guide->getNextButton());
        step();
    }
    // Keys with time for the clears to settle, as a player types them.
    void typeWord(std::initializer_list<int> keys) {
        typeKeys(keys);
        run(1.0f);
    }
    void tapAndSettle(int row, int column) {
        tapCell(row, column);
        run(1.5f);
    }
    // Taps a special and returns how many pieces its blast took off the board: in the frame
    // of the tap they still stand, under the tag of cleared pieces, until they have gone.
    int tapSpecialAndCountCleared(int row, int column) {
        tapCell(row, column);
        int cleared = 0;
        for (engine::Node* child : game->getBoard()->getChildren()) {
            if (dynamic_cast<Pomble*>(child) && child->getTag() == kClearedTag) ++cleared;
        }
        run(1.5f);
        return cleared;
    }
    static constexpr int kClearedTag = 7 * 7;

    // The clear rectangle of the shade as "x,y wxh", or "none".
    std::string hole() const {
        const engine::Node* left = guide->getChildByTag(TutorialLayer::kTagShadeLeft);
        const engine::Node* right = guide->getChildByTag(TutorialLayer::kTagShadeRight);
        if (!left || !right) return "none";
        const int x = static_cast<int>(left->getContentSize().width);
        const int y = static_cast<int>(left->getPosition().y);
        const int width = static_cast<int>(right->getPosition().x) - x;
        const int height = static_cast<int>(left->getContentSize().height);
        return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + "x" + std::to_string(height);
    }
    // The hole the script's formula gives from the piece at `tag`, with the offsets given.
    std::string holeAt(int tag, double dx, double dy, int width, int height) const {
        const engine::Vec2 centre = piecePlace(tag);
        return std::to_string(static_cast<int>(centre.x + dx)) + "," + std::to_string(static_cast<int>(centre.y + dy)) +
               " " + std::to_string(width) + "x" + std::to_string(height);
    }
    // Where the piece on the cell stands on the play screen.
    engine::Vec2 piecePlace(int tag) const {
        return game->getBoard()->getPosition() + game->pieceAt(tag)->getPosition() * game->getBoardScale();
    }

    engine::Node* finger() const { return game->getChildByTag(TutorialScript::kFingerTag); }
    engine::Node* arrow() const { return guide->getChildByTag(TutorialLayer::kTagPointer); }
    bool keysOpen() const { return !game->getKeyboard()->isLocked(); }
    bool touchesOn() const { return game->isTouchEnabled(); }
    bool guideShown() const { return guide->getNextMenu()->isTouchEnabled(); }

    // Keys typed while the keyboard is locked, or in a stage without a word, change nothing.
    void expectKeysDoNothing() {
        const int keyStep = game->getKeySequence().keyStep();
        const std::string before = shownText();
        typeKeys({1, 2, 3});
        EXPECT_EQ(game->getKeySequence().keyStep(), keyStep) << "stage " << stage();
        EXPECT_EQ(shownText(), before) << "stage " << stage();
    }

    // A wrong key: the correction for `expected` shows, the finger hides, nothing is applied;
    // NEXT gives the word back with the finger shown again.
    void wrongKeyThenBack(int wrong, const char* correction) {
        const int at = stage();
        const int keyStep = game->getKeySequence().keyStep();
        pressKey(wrong);
        EXPECT_EQ(stage(), TutorialScript::kCorrectionStage);
        EXPECT_EQ(shownText(), text(correction));
        EXPECT_EQ(game->getKeySequence().keyStep(), keyStep) << "a wrong key is not applied";
        ASSERT_NE(finger(), nullptr);
        EXPECT_EQ(finger()->getScale(), 0);
        expectKeysDoNothing();
        pressNext();
        EXPECT_EQ(stage(), at);
        EXPECT_EQ(finger()->getScale(), 1);
        EXPECT_TRUE(keysOpen());
        EXPECT_FALSE(guideShown());
    }

    void expectClosed() const {
        EXPECT_FALSE(keysOpen()) << "stage " << stage();
        EXPECT_FALSE(touchesOn()) << "stage " << stage();
        EXPECT_TRUE(guideShown()) << "stage " << stage();
        EXPECT_FALSE(clockRunning()) << "stage " << stage();
    }

    TutorialLayer* guide = nullptr;
};

TEST_F(TutorialTest, TheGuidedFirstGameRunsThroughAllSeventeenStagesIntoAnOrdinaryGame) {
    EXPECT_EQ(stage(), 0);
    EXPECT_EQ(shownText(), text("TUT_MSG_8"));
    expectClosed();
    expectKeysDoNothing();
    pressNext();
    const std::string firstRow = holeAt(1, -44.2 + 3, -44.2 + 3, 259, 86);
    pressNext();
    EXPECT_EQ(hole(), firstRow);
    pressNext();
    pressNext();

    // Stage 4: 1, 2, 3 over the top row, with a wrong key on the way.
    ASSERT_EQ(stage(), 4);
    EXPECT_EQ(shownText(), text("TUT_MSG_12"));
    pressNext();
    EXPECT_TRUE(keysOpen());
    EXPECT_FALSE(guideShown());
    ASSERT_NE(finger(), nullptr);
    ASSERT_NE(arrow(), nullptr);
    pressKey(1);
    wrongKeyThenBack(3, "SORRY_YOU_SHOULD_TAP_UP");
    typeWord({2, 3});
    EXPECT_EQ(stage(), 5);
    EXPECT_EQ(shownText(), text("TUT_MSG_13"));
    EXPECT_EQ(finger(), nullptr);
    EXPECT_EQ(arrow(), nullptr);
    EXPECT_EQ(hole(), "192," + std::to_string(static_cast<int>(director()->getWinSize().height - 62)) + " 90x50");
    expectClosed();
    pressNext();

    // Stage 6: four words inside moving holes.
    ASSERT_EQ(stage(), 6);
    pressNext();
    EXPECT_EQ(hole(), firstRow);
    wrongKeyThenBack(1, "SORRY_YOU_SHOULD_TAP_RIGHT");
    typeWord({3, 2, 1});
    EXPECT_EQ(game->getTutorialScript().subStep(), 1);
    typeWord({2, 1, 3});
    typeWord({3, 1, 2});
    ASSERT_NE(game->getChildByTag(TutorialScript::kFirstSquareTag), nullptr);
    typeWord({3, 1, 2});
    EXPECT_EQ(game->getChildByTag(TutorialScript::kFirstSquareTag), nullptr);
    ASSERT_EQ(stage(), 7);
    EXPECT_EQ(hole(), holeAt(25, -44.2 + 3, -44.2 + 2, 171, 175));
    expectClosed();

    // Stage 7: a group of four leaves a bomb, which settles one row lower.
    pressNext();
    wrongKeyThenBack(3, "SORRY_YOU_SHOULD_TAP_UP");
    typeWord({2, 2, 2});
    EXPECT_EQ(typeAt(2, 6), PieceType::kBomb);
    ASSERT_EQ(stage(), 8);
    // Read while the bomb, already on its new cell, still stands one row higher.
    EXPECT_EQ(hole(), holeAt(16, -44.2 + 3, -88.4 - 44.2 + 5, 86, 88));

    // Stage 8: the bomb is tapped.
    pressNext();
    EXPECT_TRUE(touchesOn());
    EXPECT_FALSE(keysOpen());
    ASSERT_NE(finger(), nullptr);
    EXPECT_EQ(tapSpecialAndCountCleared(2, 6), 6) << "rows 1 to 3, columns 5 and 6";
    ASSERT_EQ(stage(), 9);
    expectClosed();

    // Stage 9: a word leaves a cross, the cross is tapped, a word leaves a three-row
    // special, and that is tapped.
    pressNext();
    EXPECT_EQ(game->getCombo(), 0);
    typeWord({3, 2, 1});
    EXPECT_EQ(typeAt(3, 4), PieceType::kCross);
    EXPECT_FALSE(keysOpen());
    EXPECT_TRUE(touchesOn());
    EXPECT_EQ(hole(), holeAt(33, -44.2 + 3 + 88.4, -44.2 + 2, 83, 87));
    EXPECT_EQ(tapSpecialAndCountCleared(3, 4), 13) << "row 3 and column 4";
    EXPECT_EQ(game->getTutorialScript().subStep(), 2);
    EXPECT_TRUE(keysOpen());
    EXPECT_FALSE(touchesOn());
    for (int tag = TutorialScript::kFirstSquareTag; tag < TutorialScript::kFirstSquareTag + 3; ++tag) {
        EXPECT_NE(game->getChildByTag(tag), nullptr) << tag;
    }
    wrongKeyThenBack(2, "SORRY_YOU_SHOULD_TAP_RIGHT");
    EXPECT_EQ(game->getCombo(), 0) << "the run after a correction sets the combo back to 0";
    typeWord({3, 2, 1});
    EXPECT_EQ(typeAt(3, 5), PieceType::kThreeRows);
    EXPECT_EQ(tapSpecialAndCountCleared(3, 5), 21) << "rows 2 to 4";
    ASSERT_EQ(stage(), 10);
    expectClosed();

    // Stage 10: left, then up, selects without clearing.
    pressNext();
    EXPECT_EQ(hole(), holeAt(61, -44.2 + 3, -44.2 + 3, 172, 85));
    wrongKeyThenBack(2, "SORRY_YOU_SHOULD_TAP_LEFT");
    pressKey(1);
    wrongKeyThenBack(3, "SORRY_YOU_SHOULD_TAP_UP");
    pressKey(2);
    ASSERT_EQ(stage(), 11);
    EXPECT_EQ(game->getKeySequence().keyStep(), 2) << "the selection stays";
    expectClosed();
    pressNext();
    EXPECT_EQ(hole(), "none");

    // Stage 12: a tap on a normal piece, after a second of locked touches.
    ASSERT_EQ(stage(), 12);
    pressNext();
    ASSERT_NE(game->getChildByTag(TutorialScript::kHighlightTag), nullptr);
    EXPECT_FALSE(touchesOn());
    run(1.1f);
    EXPECT_TRUE(touchesOn());
    tapAndSettle(6, 0);
    ASSERT_EQ(stage(), 13);
    EXPECT_EQ(game->getChildByTag(TutorialScript::kHighlightTag), nullptr);
    EXPECT_EQ(game->getKeySequence().keyStep(), 0) << "the tap ended the selection";
    pressNext();

    // Stage 14: keys and normal pieces only correct; the magic bomb ends the stage.
    ASSERT_EQ(stage(), 14);
    pressNext();
    EXPECT_TRUE(touchesOn());
    pressKey(1);
    EXPECT_EQ(shownText(), text("PLEASE_TAP_MAGIC_BOMB"));
    pressNext();
    EXPECT_EQ(stage(), 14);
    int bombRow = -1;
    int bombColumn = -1;
    // An item piece lives three seconds: look for it frame by frame.
    for (int frame = 0; frame < 600 && bombRow < 0; ++frame) {
        step();
        for (int cell = 0; cell < 70; ++cell) {
            if (cell % 10 < 7 && typeAt(cell / 10, cell % 10) == PieceType::kMagicBomb) {
                bombRow = cell / 10;
                bombColumn = cell % 10;
            }
        }
    }
    ASSERT_GE(bombRow, 0) << "a magic bomb appeared";
    tapCell(bombRow == 0 ? 1 : 0, bombColumn);
    EXPECT_EQ(shownText(), text("PLEASE_TAP_MAGIC_BOMB"));
    pressNext();
    tapCell(bombRow, bombColumn);
    ASSERT_EQ(stage(), 15);
    EXPECT_FALSE(guide->getNextButton()->isVisible()) << "NEXT waits two seconds";
    run(1.0f);
    EXPECT_EQ(game->getCombo(), 8) << "the combo show of amazing mode";
    TouchDriver::tapCentreOf(guide->getNextButton());
    step();
    EXPECT_EQ(stage(), 15) << "NEXT cannot be pressed in the stage's first two seconds";
    pressNext();
    ASSERT_EQ(stage(), 16);
    EXPECT_EQ(shownText(), text("TUT_MSG_24"));
    EXPECT_FALSE(clockRunning());

    // The end: out of tutorial mode for good, and an ordinary game.
    pressNext();
    EXPECT_FALSE(UserInfo::sharedInfo()->getTutorialMode());
    EXPECT_EQ(engine::KeyValueStore::getInstance()->getInt(GameApplication::kFirstLaunchKey, 0), 1);
    run(1.0f);
    auto* next = dynamic_cast<GameLayer*>(director()->getRunningScene()->getChildren().front());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, game);
    EXPECT_EQ(next->getTutorialGuide(), nullptr);
    game = next;
    skipStartShow();
    EXPECT_TRUE(clockRunning()) << "an ordinary game";
}

TEST_F(TutorialTest, WithoutTheItemTheItemStageEndsOnNext) {
    UserInfo::sharedInfo()->setItemEnable(false, kConsumableGoodsMagicBomb);
    guide->setStage(TutorialScript::kItemStage);
    pressNext();
    EXPECT_EQ(stage(), 15);
    run(2.1f);
    pressNext();
    pressNext();
    EXPECT_FALSE(UserInfo::sharedInfo()->getTutorialMode());
}

TEST_F(TutorialTest, StageTwelveRunAgainKeepsOneHighlight) {
    guide->setStage(12);
    pressNext();
    // A special fired while the stage waits for a normal piece runs its NEXT row again.
    game->TutorialLayerDidClickConfirmBtn();
    int highlights = 0;
    for (const engine::Node* child : game->getChildren()) highlights += child->getTag() == TutorialScript::kHighlightTag;
    EXPECT_EQ(highlights, 1);
    run(1.1f);
    tapAndSettle(6, 0);
    EXPECT_EQ(stage(), 13);
    EXPECT_EQ(game->getChildByTag(TutorialScript::kHighlightTag), nullptr);
}

TEST_F(TutorialTest, AShuffleAtTheStartLeavesTheKeyboardLocked) {
    // A board without a move at creation is shuffled; in the tutorial the script alone opens
    // the keyboard and the board.
    game->removeFromParentAndCleanup(true);
    game = GameLayer::create(7, 60);
    director()->getRunningScene()->addChild(game);
    setBoard(quietBoard());
    game->onNoMove(false);
    run(1.0f);
    EXPECT_FALSE(keysOpen());
    EXPECT_FALSE(touchesOn());
    EXPECT_FALSE(clockRunning());
}

}  // namespace
