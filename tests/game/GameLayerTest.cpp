/*
 * Drives the whole play screen through simulated keys, taps and frames, and checks score, combo,
 * timers, sounds and scene changes. A typical test sets items or tutorial mode, calls startGame,
 * skips the start show, lays a known board and then acts on it. Laying the board after the start
 * matters, because creation fills it at random. Clearing pieces leads to a settle, the last
 * landing starts the combo window or a shuffle, and a shuffle stops the timers until it is over.
 * Tests about delays step just short of the expected moment and then just past it.
 */
#include "game/GameLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "game/ContinueLayer.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "game/BoardSearch.h"
#include "game/PauseLayer.h"
#include "game/ScoreRules.h"
#include "social/GetFriendLayer.h"

namespace {

using game_testing::PlayScreenFixture;

class GameLayerTest : public PlayScreenFixture {
protected:
    // The score stars that have just left the centre of a cell.
    int starsLeaving(int column, int row) const {
        // A star counts only while it stands exactly on its start point. One that has flown for a
        // single frame is left out, so the result is the number of stars still waiting.
        const engine::Vec2 start = game->boardLayout().scoreStarPath(column, row, 960).start;
        int count = 0;
        for (engine::Node* child : game->getChildren()) {
            // Hint stars use z order 10 as well, so the position and the size are compared too.
            count += child->getZOrder() == 10 && child->getPosition() == start &&
                     child->getContentSize() == engine::Size(104, 104);
        }
        return count;
    }
};

// --- set-up ---

TEST_F(GameLayerTest, CreationLaysOutTheScreen) {
    ASSERT_NE(startGame(), nullptr);
    const engine::Size window = director()->getWinSize();
    GameBoard* board = game->getBoard();
    EXPECT_FLOAT_EQ(board->getContentSize().width * board->getScale(), 600);
    EXPECT_FLOAT_EQ(board->getPositionX(), 20);
    const float topBarBottom = window.height - game->getTopBar()->getContentSize().height;
    const float keyboardTop = game->getKeyboard()->getContentSize().height;
    // The board's position is its lower left corner and it is 600 points high, so adding 300 gives
    // its centre.
    EXPECT_FLOAT_EQ(board->getPositionY() + 300, (topBarBottom + keyboardTop) / 2) << "centred between the bars";
    EXPECT_EQ(game->getTopBar()->getPosition(), engine::Vec2(10, topBarBottom));
    EXPECT_EQ(game->getGameSeconds(), 60);
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), 60);

    ASSERT_NE(game->getChildByTag(GameLayer::kComboBackdropTag), nullptr);
    EXPECT_EQ(game->getChildByTag(GameLayer::kComboBackdropTag)->getScale(), 0);
    EXPECT_NE(game->getChildByTag(GameLayer::kStartGlowTag), nullptr) << "the start show runs";
    EXPECT_NE(game->getChildByTag(GameLayer::kBackdropTag), nullptr);
    EXPECT_NE(game->getChildByTag(GameLayer::kCloudLayerTag), nullptr) << "noon: the day's clouds";
    EXPECT_TRUE(game->isDay());
    for (int tag = 50; tag <= 53; ++tag) {
        engine::Node* border = game->getChildByTag(tag);
        ASSERT_NE(border, nullptr) << tag;
        EXPECT_EQ(border->getScale(), 0);
        EXPECT_EQ(border->getOpacity(), 0);
        // The four borders are quarter turns of one another: tag 50 gives 0 degrees, 51 gives 90,
        // 52 gives 180 and 53 gives 270.
        EXPECT_FLOAT_EQ(border->getRotation(), tag * 90.0f - 4500);
    }
    auto* offer = dynamic_cast<ContinueLayer*>(game->getChildByTag(GameLayer::kContinueOfferTag));
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->getScale(), 0) << "hidden until time-up";
    EXPECT_EQ(offer->getZOrder(), 100);
    EXPECT_EQ(offer->getDelegate(), game);
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_EQ(game->getHintCountdown(), 4);
    EXPECT_FALSE(UserInfo::sharedInfo()->getContinued());
    for (int tag = 0; tag < 9; ++tag) {
        // Each countdown starts from a random 3 or 4, so the test accepts both.
        EXPECT_TRUE(game->getItemCountdown(tag) == 3 || game->getItemCountdown(tag) == 4) << tag;
    }
    expectBoardConsistent();
}

TEST_F(GameLayerTest, BoardIsSixHundredPointsWideForAnySize) {
    // A board measures 100 points per cell before scaling, so the scale has to make up the
    // difference: 2 for three cells, 1.2 for five and 0.6 for ten.
    for (int n : {3, 5, 7, 10}) {
        GameLayer* layer = GameLayer::create(n, 60);
        ASSERT_NE(layer, nullptr) << n;
        EXPECT_FLOAT_EQ(layer->getBoard()->getContentSize().width * layer->getBoardScale(), 600) << n;
    }
    EXPECT_EQ(GameLayer::create(11, 60), nullptr) << "no board of that size";
}

TEST_F(GameLayerTest, ExtraTimeItemGivesSeventyFiveSeconds) {
    // The item has to be set before startGame, because the length of the game is settled at
    // creation. It adds 15 seconds to the usual 60.
    setItem(kConsumableGoodsExtraTime);
    startGame();
    EXPECT_EQ(game->getGameSeconds(), 75);
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), 75);
}

TEST_F(GameLayerTest, StartSpecialsItemDrawsColumnThenRowThenSize) {
    setItem(kConsumableGoodsStartSpecials);
    // The draws the game will make: the board's fill (types, then letters), the nine item
    // countdowns, then three attempts of column, row and, off a special, the size.
    std::srand(kSeed);
    std::vector<std::vector<int>> types(7, std::vector<int>(7));
    std::vector<std::vector<int>> letters(7, std::vector<int>(7));
    for (auto& row : types) {
        for (int& type : row) type = std::rand() % 5 + 1;
    }
    for (auto& row : letters) {
        for (int& letter : row) letter = std::rand() % 3 + 1;
    }
    // The prediction holds only if creation does not shuffle. A shuffle would take draws of its
    // own and shift all that follow, so a seed that leads to a board without a move stops the test
    // here.
    ASSERT_FALSE(BoardSearch::ifNoMove(BoardCells(types, letters)))
        << "this seed needs no shuffle, which would draw more";
    // The values of the nine countdowns do not matter here, but their draws must be used up to
    // reach the ones for the specials.
    for (int i = 0; i < 9; ++i) std::rand();
    std::map<int, int> expected;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int column = std::rand() % 7;
        const int row = std::rand() % 7;
        // An attempt that hits a special placed earlier has used two draws and takes no third.
        // Drawing the size before this check would put the later attempts out of step. Such a hit
        // also leaves fewer than three specials.
        if (expected.count(row * 10 + column)) continue;
        expected[row * 10 + column] = 91 + std::rand() % 3;
    }
    startGame();
    std::map<int, int> placed;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // Normal pieces have types 1 to 5, so this range picks out just the placed specials.
            if (typeAt(row, column) >= 91 && typeAt(row, column) <= 93) placed[row * 10 + column] = typeAt(row, column);
        }
    }
    EXPECT_EQ(placed, expected);
    expectBoardConsistent();
}

TEST_F(GameLayerTest, StartShowStartsTheClockAfterTwoAndAHalfSecondsAndTakesKeysMeanwhile) {
    startGame();
    setBoard(boardWithOneWord());
    run(1.0f);
    pressKey(1);
    EXPECT_EQ(game->getKeySequence().keyStep(), 1) << "keys count during the show";
    // 2.3 seconds have passed, just short of the show's 2.5. The next 0.3 seconds carry the game
    // past its end.
    run(1.3f);
    EXPECT_NE(game->getChildByTag(GameLayer::kStartGlowTag), nullptr);
    EXPECT_FALSE(clockRunning());
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), 60);
    run(0.3f);
    EXPECT_EQ(game->getChildByTag(GameLayer::kStartGlowTag), nullptr);
    EXPECT_TRUE(clockRunning());
    run(1.0f);
    // The clock has run for about 1.1 of the 3.6 seconds since the start, so some 58.9 seconds
    // should remain. Had it started with the show, the value would be near 56.4.
    EXPECT_LT(game->getTopBar()->getRemainTime(), 59.3f);
    EXPECT_GT(game->getTopBar()->getRemainTime(), 58.7f);
}

TEST_F(GameLayerTest, TutorialModeRunsNoShowAndNoClock) {
    UserInfo::sharedInfo()->setTutorialMode(true);
    startGame();
    EXPECT_EQ(game->getChildByTag(GameLayer::kStartGlowTag), nullptr);
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    EXPECT_FALSE(game->isTouchEnabled());
    // Five seconds are twice the length of the start show, so a clock that was merely delayed
    // would be running by now.
    run(5);
    EXPECT_FALSE(clockRunning());
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), 60);
    EXPECT_EQ(game->getHintCountdown(), 4) << "no hint tick either";
}

// --- keys and clearing through the player's input ---

TEST_F(GameLayerTest, TypedWordClearsItsGroupAndTheBoardRefills) {
    startGame();
    skipStartShow();
    setBoard(boardWithOneWord());
    engine::AudioEngine::getInstance()->clearHistory();
    typeKeys({1, 2});
    EXPECT_EQ(game->getKeySequence().keyStep(), 2);
    EXPECT_TRUE(game->getBoard()->getPomble(0, 1)->isSelected());
    // Fetched before the third key, because after the clear a lookup of this cell finds the piece
    // that has taken its place.
    const Pomble* cleared = game->getBoard()->getPomble(0, 0);
    pressKey(3);
    // Three pieces at combo 1 score 50 x (3 x 0.1 + 1) x 3 = 195.
    EXPECT_FLOAT_EQ(game->getScore(), 195);
    EXPECT_EQ(game->getCombo(), 1);
    EXPECT_FLOAT_EQ(game->getComboWindow(), 3.0f);
    EXPECT_EQ(game->getKeySequence().keyStep(), 0);
    EXPECT_TRUE(cleared->isDeleted());
    // Tag 49 is no cell on a board of seven, so a cleared piece can stay a child for a while
    // without being found as part of the board.
    EXPECT_EQ(cleared->getTag(), 49);
    EXPECT_EQ(timesPlayed("combo1.mp3"), 1u);
    EXPECT_EQ(timesPlayed("sfx_tileCollidev3.m4a"), 1u);
    expectBoardConsistent();
    // The window waits for the last new piece to land, then runs.
    EXPECT_FALSE(game->isScheduled(&GameLayer::comboTimer));
    run(1.0f);
    // The refill is random and may leave no move. In that case the shuffle stops the timers, and a
    // missing combo timer is correct.
    EXPECT_TRUE(game->isScheduled(&GameLayer::comboTimer) || BoardSearch::ifNoMove(game->cells()));
    expectBoardConsistent();
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(game->getBoard()->getPomble(0, column)->getPosition(), game->getBoard()->piecePosition(0, column));
    }
}

TEST_F(GameLayerTest, TapOnANormalPieceEndsTheSequence) {
    startGame();
    skipStartShow();
    setBoard(boardWithOneWord());
    typeKeys({1, 2});
    // The tapped piece is neither a special nor an item, so the tap clears nothing and only drops
    // the two selected pieces.
    tapCell(3, 3);
    EXPECT_EQ(game->getKeySequence().keyStep(), 0);
    EXPECT_FALSE(game->getBoard()->getPomble(0, 0)->isSelected());
    EXPECT_FALSE(game->getBoard()->getPomble(0, 1)->isSelected());
    EXPECT_FLOAT_EQ(game->getScore(), 0);
}

TEST_F(GameLayerTest, GroupWalkAppendsTheGroupAndStopsAtPiecesTheListHolds) {
    startGame();
    setBoard(boardWithOneWord());  // colour 3 at (0,0), (0,1), (0,2)
    GameBoard* board = game->getBoard();
    struct Case {
        const char* name;
        std::vector<int> held;      // cells whose pieces the list holds before the walk
        std::vector<int> expected;  // cells of the list's pieces after it, in list order
    };
    const Case cases[] = {
        {"an empty list takes the group depth first", {}, {0, 1, 2}},
        {"a piece already held is not added twice", {2}, {2, 0, 1}},
        {"the walk goes no further than a held piece", {1}, {1, 0}},
    };
    for (const Case& c : cases) {
        engine::Array* list = engine::Array::create();
        // The held pieces are added in front of the walk, and cells are written as tags: 2 is row
        // 0, column 2.
        for (int tag : c.held) list->addObject(board->getPomble(tag / 10, tag % 10));
        // The list is both the result and the record of visited pieces. With (0,1) already held,
        // the walk adds (0,0), stops at its neighbour and does not reach (0,2), which gives {1,
        // 0}.
        game->getBlockList(0, 0, 3, list);
        std::vector<int> cells;
        for (engine::Ref* object : *list) cells.push_back(static_cast<Pomble*>(object)->getTag());
        EXPECT_EQ(cells, c.expected) << c.name;
    }
    engine::Array* other = engine::Array::create();
    // The start cell holds type 3, so asking for type 2 ends the walk at once.
    game->getBlockList(0, 0, 2, other);
    EXPECT_EQ(other->count(), 0u) << "a cell of another type adds nothing";
}

TEST_F(GameLayerTest, LockedKeyboardReportsNoKey) {
    startGame();
    skipStartShow();
    setBoard(boardWithOneWord());
    // The argument is a time in seconds. The lock ends by itself, which is why the same key counts
    // after 1.1 seconds.
    game->getKeyboard()->setLocked(1);
    pressKey(1);
    EXPECT_EQ(game->getKeySequence().keyStep(), 0);
    run(1.1f);
    pressKey(1);
    EXPECT_EQ(game->getKeySequence().keyStep(), 1);
}

TEST_F(GameLayerTest, FailedSequenceBreaksTheComboBelowEight) {
    startGame();
    skipStartShow();
    setBoard(boardWithOneWord());
    typeKeys({1, 2, 3});
    ASSERT_EQ(game->getCombo(), 1);
    // One second lets the pieces land but is shorter than the combo window of 3 seconds. The combo
    // is therefore still alive, and its loss below comes from the wrong key and not from a lapse.
    run(1.0f);
    // The refill was random, so the known word is laid again before the next keys.
    setBoard(boardWithOneWord());
    typeKeys({1, 1});  // no partner for the second key
    EXPECT_EQ(game->getCombo(), 0);
    EXPECT_EQ(game->getKeySequence().keyStep(), 1) << "the second key became a new first key";
}

// One tap on a special and what it should bring about. The map goes from "row,column" to a piece
// code, so "3,3" with "B" puts a bomb in the middle, and the remaining cells come from the quiet
// board.
struct TapCase {
    const char* name;
    std::map<std::string, std::string> cells;
    int row, column;
    int cleared;              // pieces that left the board
    float score;
    const char* sound;        // effect that must have played, or null
};

// GoogleTest finds this by the argument's type and prints the name of a failing case. Without it
// the parameter would be shown as raw bytes.
void PrintTo(const TapCase& c, std::ostream* out) { *out << c.name; }

// Pieces hit twice count once. The cross takes 7 + 7 - 1 = 13. In the last case the square of 9
// and the cross of 13 share 5 cells, which leaves 17 and a score of 50 x 2.7 x 17 = 2295.
const TapCase kTapCases[] = {
    // Scores at combo 1: 50 x (count x 0.1 + 1) x count.
    {"bomb takes its square", {{"3,3", "B"}}, 3, 3, 9, 855, "sfx_tileSp1.wav"},
    {"bomb in a corner takes three neighbours", {{"0,0", "B"}}, 0, 0, 4, 280, "sfx_tileSp1.wav"},
    {"cross takes its row and column", {{"3,3", "X"}}, 3, 3, 13, 1495, "sfx_tileSp2.wav"},
    {"three rows take their rows", {{"3,3", "R"}}, 3, 3, 21, 3255, nullptr},
    {"three rows in the top row take two", {{"0,4", "R"}}, 0, 4, 14, 1680, nullptr},
    {"a special set off by another adds its cells", {{"3,3", "B"}, {"3,4", "X"}}, 3, 3, 17, 2295,
     "sfx_tileSp2.wav"},
};

class GameLayerTaps : public PlayScreenFixture, public ::testing::WithParamInterface<TapCase> {};

TEST_P(GameLayerTaps, SpecialFiredByATap) {
    const TapCase& c = GetParam();
    startGame();
    skipStartShow();
    setBoard(quietBoard(c.cells));
    // Cleared pieces lose their cells and new ones move in, so the original 49 are remembered by
    // pointer. Counting the deleted ones among them leaves the refills out.
    std::set<const Pomble*> before;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) before.insert(game->getBoard()->getPomble(row, column));
    }
    engine::AudioEngine::getInstance()->clearHistory();
    tapCell(c.row, c.column);
    int gone = 0;
    for (const Pomble* piece : before) gone += piece->isDeleted();
    EXPECT_EQ(gone, c.cleared);
    EXPECT_FLOAT_EQ(game->getScore(), c.score);
    EXPECT_EQ(game->getCombo(), 1);
    if (c.sound) {
        // A chain may play a sound more than once, so only a minimum is required. The landing
        // sound below must come exactly once, however many pieces left.
        EXPECT_GE(timesPlayed(c.sound), 1u) << c.sound;
    }
    EXPECT_EQ(timesPlayed("sfx_tileCollidev3.m4a"), 1u);
    expectBoardConsistent();
    // The first check looks at the board while pieces may still be falling, and this wait lets
    // them land before it is repeated.
    run(1.5f);
    expectBoardConsistent();
}

INSTANTIATE_TEST_SUITE_P(Specials, GameLayerTaps, ::testing::ValuesIn(kTapCases));

TEST_F(GameLayerTest, ClockItemAddsTwoSecondsAndScoresOnePiece) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    // The old type is read from the board before the piece changes. From here on the type array
    // holds 202 for this cell, which the assertion confirms.
    game->getBoard()->getPomble(2, 2)->changedToItem(typeAt(2, 2), 202);
    ASSERT_EQ(typeAt(2, 2), 202);
    const float before = game->getTopBar()->getRemainTime();
    tapCell(2, 2);
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), before + 2.0f);
    // One piece at combo 1 scores 50 x 1.1 x 1 = 55.
    EXPECT_FLOAT_EQ(game->getScore(), 55);
    EXPECT_EQ(game->getCombo(), 1);
    expectBoardConsistent();
}

TEST_F(GameLayerTest, LoneMagicBombGoesOffAsOneBomb) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    engine::AudioEngine::getInstance()->clearHistory();
    Pomble* item = game->getBoard()->getPomble(3, 3);
    item->changedToItem(typeAt(3, 3), 201);
    // The nine pieces are collected before the tap, since a later lookup would return the ones
    // that replaced them. Nine pieces at combo 1 give 855, the same as a plain bomb.
    std::vector<const Pomble*> square;
    for (int row = 2; row <= 4; ++row) {
        for (int column = 2; column <= 4; ++column) square.push_back(game->getBoard()->getPomble(row, column));
    }
    tapCell(3, 3);
    for (const Pomble* piece : square) EXPECT_TRUE(piece->isDeleted());
    EXPECT_FLOAT_EQ(game->getScore(), 855);
    EXPECT_EQ(timesPlayed("sfx_tileClearMagicBomb.wav"), 1u);
    expectBoardConsistent();
}

TEST_F(GameLayerTest, ColourSpreadRecoloursTwelvePiecesWithoutScoreOrSettle) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    const int colour = typeAt(3, 3);
    // Copied before the piece turns into an item. The comparison below therefore also covers the
    // tapped cell, which must end up with its own letter.
    std::vector<std::vector<int>> letters = game->getBoard()->getLetterArray();
    game->getBoard()->getPomble(3, 3)->changedToItem(colour, 203);
    engine::AudioEngine::getInstance()->clearHistory();
    tapCell(3, 3);
    int changed = 0;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            // This repeats the type pattern of the quiet board. Cell (3,3) gives (3 + 6) % 5 + 1 =
            // 5, so 5 is the colour that spreads.
            const int original = (row + 2 * column) % 5 + 1;
            if (typeAt(row, column) != original) {
                ++changed;
                EXPECT_EQ(typeAt(row, column), colour);
            }
            EXPECT_EQ(game->getBoard()->getLetterArray()[row][column], letters[row][column]) << "letters stay";
        }
    }
    EXPECT_EQ(typeAt(3, 3), colour);
    // A recoloured cell that held the colour already does not show up as changed, so the count has
    // an upper limit and not an exact value.
    EXPECT_LE(changed, 12);
    EXPECT_GE(changed, 1);
    EXPECT_FLOAT_EQ(game->getScore(), 0);
    EXPECT_EQ(game->getCombo(), 1);
    EXPECT_EQ(timesPlayed("sfx_tileCollidev3.m4a"), 0u) << "nothing left the board";
    expectBoardConsistent();
}

TEST_F(GameLayerTest, TapOnTheBoardsTopOrRightEdgeHitsNothing) {
    startGame();
    skipStartShow();
    // The bomb sits in the top right cell, next to both edges. If a point on an edge were pulled
    // back into the last row or column, it would go off.
    setBoard(quietBoard({{"0,6", "B"}}));
    const GameBoard* board = game->getBoard();
    // The board covers 0 up to but not including 600 in both directions. The first tap lies
    // exactly on the right edge and the second exactly on the top edge.
    testing_support::TouchDriver::tap(board->getPosition() + engine::Vec2(600, 550));
    testing_support::TouchDriver::tap(board->getPosition() + engine::Vec2(590, 600));
    step();
    EXPECT_EQ(typeAt(0, 6), 91);
    EXPECT_FLOAT_EQ(game->getScore(), 0);
}

// --- combo ---

TEST_F(GameLayerTest, AmazingModeBeginsOnTheEighthStepOnly) {
    startGame();
    skipStartShow();
    // Nine bombs three cells apart, fired from the top down: a blast never reaches another
    // bomb, and the bombs below a blast do not move in its settle.
    std::map<std::string, std::string> bombs;
    const int places[9][2] = {{0, 0}, {0, 3}, {0, 6}, {3, 0}, {3, 3}, {3, 6}, {6, 0}, {6, 3}, {6, 6}};
    for (const auto& p : places) bombs[std::to_string(p[0]) + "," + std::to_string(p[1])] = "B";
    setBoard(quietBoard(bombs));
    for (int i = 0; i < 7; ++i) {
        // The i-th bomb brings the combo to i + 1. The star count is taken from the score rules,
        // less the one that has already moved.
        tapCell(places[i][0], places[i][1]);
        // One frame after the tap the first star is flying; the others wait their turn.
        EXPECT_EQ(starsLeaving(places[i][1], places[i][0]), ScoreRules::scoreStarCount(i + 1) - 1) << "combo " << i + 1;
    }
    EXPECT_EQ(starsLeaving(0, 0), 0) << "the first stars are on their way";
    EXPECT_EQ(game->getCombo(), 7);
    EXPECT_TRUE(clockRunning());
    EXPECT_EQ(game->getChildByTag(GameLayer::kComboBackdropTag)->getScale(), 0);
    // Scores add up, and what the first seven blasts gave is not checked here. Each later step is
    // measured against the score just before it.
    float score = game->getScore();
    tapCell(6, 3);  // 6 pieces at combo 8: weight sum 19
    EXPECT_EQ(game->getCombo(), 8);
    EXPECT_EQ(starsLeaving(3, 6), 4) << "five stars, one after the other";
    // The bomb is in the bottom row, so its square has only two rows of three. Six pieces give 50
    // x 1.6 x 6 = 480, and times the weight sum 19 that is 9120.
    EXPECT_FLOAT_EQ(game->getScore(), score + 9120);
    EXPECT_FALSE(clockRunning()) << "the caption pauses the timers";
    EXPECT_EQ(game->getChildByTag(GameLayer::kComboBackdropTag)->getScale(), 1);
    EXPECT_FLOAT_EQ(game->getComboWindow(), 3.0f);
    score = game->getScore();
    tapCell(6, 6);  // 4 pieces at combo 9: weight sum 21
    EXPECT_EQ(game->getCombo(), 9);
    // A corner leaves four pieces: 50 x 1.4 x 4 = 280, times 21 is 5880.
    EXPECT_FLOAT_EQ(game->getScore(), score + 5880);
    // The window shrinks as the combo grows, here from 3.0 to 2.82 seconds.
    EXPECT_FLOAT_EQ(game->getComboWindow(), 2.82f);
    // The caption ends 0.95 s after it began and starts the timers again.
    run(1.0f);
    EXPECT_TRUE(clockRunning());

    // A failed sequence at 8 or more freezes the combo; clears still score with it.
    setBoard(quietBoard({{"3,3", "B"}}));
    // The quiet board has no word for these keys, so the sequence fails. Below 8 this would set
    // the combo back to 0.
    typeKeys({1, 2, 3});
    EXPECT_TRUE(game->isComboFrozen());
    EXPECT_EQ(game->getCombo(), 9);
    score = game->getScore();
    tapCell(3, 3);
    EXPECT_EQ(game->getCombo(), 9) << "a frozen combo takes no step";
    // Nine pieces give 855, still multiplied by the weight sum 21 of combo 9, which makes 17955.
    EXPECT_FLOAT_EQ(game->getScore(), score + 17955);

    // The window lapses: no combo, and the amazing-mode backdrop fades out.
    for (int frame = 0; frame < 6 * 60 && game->getCombo() != 0; ++frame) step();
    EXPECT_EQ(game->getCombo(), 0);
    EXPECT_FALSE(game->isComboFrozen());
    run(1.1f);
    EXPECT_EQ(game->getChildByTag(GameLayer::kComboBackdropTag)->getScale(), 0);
}

TEST_F(GameLayerTest, ComboLapsesThreeSecondsAfterTheLanding) {
    startGame();
    skipStartShow();
    // The second bomb keeps a move on the board, so no shuffle follows the landing.
    setBoard(quietBoard({{"3,3", "B"}, {"6,6", "B"}}));
    tapCell(3, 3);
    ASSERT_EQ(game->getCombo(), 1);
    // The last new piece lands within half a second; the window then runs 3.0 s.
    int frames = 0;
    // The fall time is not known exactly, so the test steps until the timer appears and measures
    // the window from there. The limit of 120 frames is two seconds.
    while (!game->isScheduled(&GameLayer::comboTimer) && frames < 120) {
        step();
        ++frames;
    }
    ASSERT_LT(frames, 120) << "the last piece never landed";
    run(2.9f);
    EXPECT_EQ(game->getCombo(), 1);
    // 3.2 seconds have now passed since the landing, just beyond the window of 3.0.
    run(0.3f);
    EXPECT_EQ(game->getCombo(), 0);
    EXPECT_FALSE(game->isScheduled(&GameLayer::comboTimer));
}

// --- hints and the shuffle ---

TEST_F(GameLayerTest, HintShowsOnTheFifthTickAfterAComboStep) {
    startGame();
    skipStartShow();
    setBoard(boardWithOneWord());
    game->comboUp();  // the countdown starts again from 4
    ASSERT_EQ(game->getHintCountdown(), 4);
    // Counts the untagged sprites at z order 10 that stand on one of the word's three pieces.
    // Tagged children at that depth are something else and are skipped.
    auto hintStars = [this] {
        int count = 0;
        for (engine::Node* child : game->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (!sprite || child->getZOrder() != 10 || child->getTag() != engine::Node::kInvalidTag) continue;
            for (int column = 0; column < 3; ++column) {
                Pomble* piece = game->getBoard()->getPomble(0, column);
                // Pieces are placed in the board's own coordinates, while the stars are children
                // of the game. Scaling and then shifting by the board's position brings both into
                // the same space.
                const engine::Vec2 at = piece->getPosition() * game->getBoardScale() + game->getBoard()->getPosition();
                // Whole points are compared, because the two positions may differ by a fraction.
                count += static_cast<int>(at.x) == static_cast<int>(child->getPositionX()) &&
                         static_cast<int>(at.y) == static_cast<int>(child->getPositionY());
            }
        }
        return count;
    };
    int ticks = 0;
    int last = game->getHintCountdown();
    for (int frame = 0; frame < 6 * 60 && ticks < 5; ++frame) {
        step();
        // Ticks are counted by changes of the countdown and not by time: 3, 2, 1, 0 and, on the
        // fifth, back to 4 together with the hint.
        if (game->getHintCountdown() != last) {
            ++ticks;
            last = game->getHintCountdown();
        }
        if (ticks < 5) {
            ASSERT_EQ(hintStars(), 0) << "tick " << ticks;
        }
    }
    ASSERT_EQ(ticks, 5);
    EXPECT_EQ(hintStars(), 3) << "each piece of the group shows the hint";
    EXPECT_EQ(game->getHintCountdown(), 4);
}

TEST_F(GameLayerTest, NothingToHintSearchesAgainEverySecond) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    game->comboUp();
    // Without a group or a special there is nothing to show, so the countdown goes on below zero
    // and does not start again from 4. The loop stops at the first negative value.
    for (int frame = 0; frame < 6 * 60 && game->getHintCountdown() >= 0; ++frame) step();
    ASSERT_EQ(game->getHintCountdown(), -1);
    run(1.0f);
    EXPECT_EQ(game->getHintCountdown(), -2) << "still nothing shown";
}

TEST_F(GameLayerTest, BoardWithoutMoveIsShuffledIntoOneWithAMove) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    ASSERT_TRUE(game->ifNoMove());
    // A multiset keeps duplicates. There are only 15 pairs of type and letter for 49 pieces, so a
    // plain set would miss a piece that was lost or doubled.
    std::multiset<std::pair<int, int>> pieces;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            pieces.insert({typeAt(row, column), game->getBoard()->getLetterArray()[row][column]});
        }
    }
    // Calling the landing callback directly starts the check for a missing move without having to
    // clear anything first. Null serves as the piece.
    game->lastDropFinishedCallBack(nullptr);  // the last piece of a settle lands
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    EXPECT_FALSE(game->isTouchEnabled());
    EXPECT_FALSE(clockRunning());
    run(0.9f);
    EXPECT_TRUE(game->ifNoMove()) << "the caption shows first";
    // The exchange happens between 0.9 and 1.1 seconds after the landing. Input is still locked
    // then, and becomes free within the next half second.
    run(0.2f);
    EXPECT_FALSE(game->ifNoMove());
    std::multiset<std::pair<int, int>> after;
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            after.insert({typeAt(row, column), game->getBoard()->getLetterArray()[row][column]});
            // The pieces must stand in their new cells already, with no movement left to wait for.
            EXPECT_EQ(game->getBoard()->getPomble(row, column)->getPosition(),
                      game->getBoard()->piecePosition(row, column));
        }
    }
    EXPECT_EQ(after, pieces) << "the shuffle only exchanges pieces";
    expectBoardConsistent();
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    run(0.5f);
    EXPECT_FALSE(game->getKeyboard()->isLocked());
    EXPECT_TRUE(game->isTouchEnabled());
    EXPECT_TRUE(clockRunning());
}

TEST_F(GameLayerTest, ShuffleWithoutCaptionSwapsAtOnceAndUnlocksHalfASecondLater) {
    startGame();
    skipStartShow();
    setBoard(quietBoard());
    // False leaves out the caption, so the exchange is complete when the call returns. Only the
    // unlocking is delayed.
    game->onNoMove(false);
    EXPECT_FALSE(game->ifNoMove());
    expectBoardConsistent();
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    run(0.55f);
    EXPECT_FALSE(game->getKeyboard()->isLocked());
    EXPECT_TRUE(clockRunning());
}

// --- timers, pause and the stage ---

TEST_F(GameLayerTest, PushedPauseSceneKeepsEveryTimersRemainingTime) {
    setItem(kConsumableGoodsClock);
    startGame();
    skipStartShow();
    // The second bomb remains as a move after the first has gone off. Otherwise the landing would
    // start a shuffle, which stops the very timers this test watches.
    setBoard(quietBoard({{"3,3", "B"}, {"6,6", "B"}}));
    tapCell(3, 3);
    run(1.0f);  // landed: the combo window runs
    ASSERT_TRUE(game->isScheduled(&GameLayer::comboTimer));
    const float remain = game->getTopBar()->getRemainTime();
    const float window = game->getComboWindow();
    const int hint = game->getHintCountdown();
    const float item = game->getItemCountdown(kConsumableGoodsClock);

    game->pushToPauseScene();
    game->pushToPauseScene();  // already on its way: not stacked twice
    // The scene changes on the next pass, so both calls above happen while the game is still on
    // stage. The stack size of 2 shows that the second one was ignored.
    step();
    ASSERT_EQ(director()->getRunningScene(), game->getPauseScene());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // Ten seconds are longer than the combo window and the hint and item countdowns, so any of
    // them that kept running would show a clear difference.
    run(10);
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), remain) << "the clock stands still";
    EXPECT_FLOAT_EQ(game->getComboWindow(), window);
    EXPECT_EQ(game->getHintCountdown(), hint);
    EXPECT_FLOAT_EQ(game->getItemCountdown(kConsumableGoodsClock), item);

    director()->popScene();
    step();
    ASSERT_EQ(director()->getRunningScene(), game->getParent());
    run(0.5f);
    EXPECT_NEAR(game->getTopBar()->getRemainTime(), remain - 0.5f, 0.11f) << "it goes on from where it stood";
    EXPECT_NEAR(game->getComboWindow(), window - 0.5f, 0.11f);
}

TEST_F(GameLayerTest, PauseAndRestartOfTheTimersKeepTheirValues) {
    setItem(kConsumableGoodsMagicBomb);
    startGame();
    skipStartShow();
    run(0.5f);
    const float remain = game->getTopBar()->getRemainTime();
    const int hint = game->getHintCountdown();
    const float item = game->getItemCountdown(kConsumableGoodsMagicBomb);
    game->pauseAllTimer();
    EXPECT_FALSE(clockRunning());
    EXPECT_FALSE(game->isScheduled(&GameLayer::hintTimer));
    EXPECT_FALSE(game->isScheduled(&GameLayer::itemCreationTimer));
    // The timers are unscheduled here and not just held back by a scene change, so the frames of
    // the running game must leave the stored values alone.
    run(3);
    EXPECT_FLOAT_EQ(game->getTopBar()->getRemainTime(), remain);
    EXPECT_EQ(game->getHintCountdown(), hint);
    EXPECT_FLOAT_EQ(game->getItemCountdown(kConsumableGoodsMagicBomb), item);
    game->restartAllTimer();
    EXPECT_TRUE(clockRunning());
    EXPECT_TRUE(game->isScheduled(&GameLayer::comboTimer));
    EXPECT_TRUE(game->isScheduled(&GameLayer::hintTimer));
    EXPECT_TRUE(game->isScheduled(&GameLayer::itemCreationTimer));
    // Slightly more than a second allows exactly one hint tick after the restart, and the clock
    // loses about the same second.
    run(1.05f);
    EXPECT_NEAR(game->getTopBar()->getRemainTime(), remain - 1.0f, 0.11f);
    EXPECT_EQ(game->getHintCountdown(), hint - 1);
}

TEST_F(GameLayerTest, ItemPiecesAppearEveryFourOrFiveSeconds) {
    setItem(kConsumableGoodsClock);
    startGame();
    // Counts the clock items on the board and checks on the way that such a piece has no letter,
    // which the array marks with -1.
    auto items = [this] {
        int count = 0;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                if (typeAt(row, column) == 202) {
                    ++count;
                    EXPECT_EQ(game->getBoard()->getLetterArray()[row][column], -1);
                }
            }
        }
        return count;
    };
    // The countdown is 3 or 4, and the piece appears on the tick after it reaches zero. It is thus
    // due about one second after this value, between the two checks below.
    const float first = game->getItemCountdown(kConsumableGoodsClock);
    run(first + 0.5f);
    EXPECT_EQ(items(), 0);
    run(1.0f);
    EXPECT_EQ(items(), 1);
    // 4.5 seconds have passed beyond the first countdown. The first item has expired, and the next
    // is due no sooner than four seconds after it, so the count is zero.
    run(3.0f);
    EXPECT_EQ(items(), 0) << "an item piece lives three seconds";
}

TEST_F(GameLayerTest, EnteringTheStageMarksTheGameAndEndGameLeavesForTheRanking) {
    startGame();
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBool(GameLayer::kInGameKey));
    engine::Scene* pause = game->getPauseScene();
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->getChildrenCount(), 1u);
    auto* board = dynamic_cast<PauseLayer*>(pause->getChildren().front());
    ASSERT_NE(board, nullptr);
    game->pushToPauseScene();
    step();
    // The handler is called directly with the button found by its tags, as a press would pass it.
    // It marks the profile as restarted, and the game reads that mark when it comes back on stage.
    board->onMenuButtonClick(board->getBoard()->getChildByTag(PauseLayer::kMenuTag)->getChildByTag(PauseLayer::kEndGameTag));
    EXPECT_TRUE(UserInfo::sharedInfo()->getRestarted());
    // Two passes are needed: the first returns from the pause scene to the game, and the second
    // puts the ranking in its place.
    step();  // the game comes back and hands over at once
    step();
    engine::Scene* running = director()->getRunningScene();
    ASSERT_EQ(running->getChildrenCount(), 1u);
    auto* ranking = dynamic_cast<GetFriendLayer*>(running->getChildren().front());
    ASSERT_NE(ranking, nullptr);
    EXPECT_TRUE(ranking->getAnimateIn());
    EXPECT_TRUE(ranking->getAnimateCoinBar());
    EXPECT_FALSE(UserInfo::sharedInfo()->getRestarted());
    // The default is true, so the check passes only if false was really stored. A key that was
    // merely removed would fail it.
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBool(GameLayer::kInGameKey, true));
    // The game's scene has been replaced, so the pointer must not be used any more.
    game = nullptr;
}

TEST_F(GameLayerTest, ResumeReturnsToTheGame) {
    startGame();
    skipStartShow();
    // Kept so that the last check can show that the second pause brings back the same layer and
    // not a new one.
    auto* board = dynamic_cast<PauseLayer*>(game->getPauseScene()->getChildren().front());
    game->pushToPauseScene();
    step();
    board->onMenuButtonClick(board->getBoard()->getChildByTag(PauseLayer::kMenuTag)->getChildByTag(PauseLayer::kResumeTag));
    step();
    EXPECT_EQ(director()->getRunningScene(), game->getParent());
    EXPECT_TRUE(clockRunning());
    // The same scene is pushed every time.
    game->pushToPauseScene();
    step();
    EXPECT_EQ(director()->getRunningScene()->getChildren().front(), board);
}

TEST_F(GameLayerTest, TimeUpStopsTheGame) {
    startGame(7, 1);
    // 2.5 seconds for the start show, then the one second of play this game was given, and a
    // little more for the time-up to take effect.
    run(2.5f + 1.3f);
    EXPECT_TRUE(game->isFinishing());
    EXPECT_FALSE(clockRunning());
    EXPECT_TRUE(game->getKeyboard()->isLocked());
    EXPECT_FALSE(game->isTouchEnabled());
}

TEST_F(GameLayerTest, SkySwitchesToNightOneSecondAfterTheAppComesBack) {
    startGame();
    ASSERT_TRUE(game->isDay());
    std::tm evening = {};
    evening.tm_year = 124;
    evening.tm_mon = 5;
    evening.tm_mday = 11;
    evening.tm_hour = 20;
    // A negative value lets mktime work out daylight saving time itself, so the local hour stays
    // at 20 in any time zone.
    evening.tm_isdst = -1;
    engine::WallClock::setFixed(std::mktime(&evening));
    // Changing the clock alone does nothing. The notification starts the one-second delay after
    // which the game looks at the hour again.
    engine::NotificationCenter::getInstance()->postNotification("appdidbecomeactive");
    run(0.9f);
    EXPECT_TRUE(game->isDay());
    run(0.2f);
    EXPECT_FALSE(game->isDay());
    auto* sky = dynamic_cast<engine::Sprite*>(game->getChildByTag(GameLayer::kBackdropTag));
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->getPictureName(), "landing_bg02_android.png");
    EXPECT_EQ(game->getChildByTag(GameLayer::kCloudLayerTag), nullptr);
}

// --- sound ---

TEST_F(GameLayerTest, LandingSoundPlaysWithTheSoundSwitchOffButTheComboSoundDoesNot) {
    startGame();
    skipStartShow();
    // The call flips the switch, so it turns the sound off only because it was on before. The
    // assertion makes sure of that.
    UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
    ASSERT_FALSE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());
    setBoard(boardWithOneWord());
    engine::AudioEngine::getInstance()->clearHistory();
    typeKeys({1, 2, 3});
    // The landing effect does not ask for the switch, while the combo effect does. One typed word
    // triggers both, so the two counts show the difference.
    EXPECT_EQ(timesPlayed("sfx_tileCollidev3.m4a"), 1u);
    EXPECT_EQ(timesPlayed("combo1.mp3"), 0u);
}

TEST_F(GameLayerTest, WarningMusicFollowsTheSoundSwitch) {
    startGame();
    game->playWarningSound();
    // The warning runs on the background music channel and not as an effect, which is what allows
    // it to be paused and resumed.
    EXPECT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicFile(), "sfx_timesup.m4a");
    game->pauseWarningSound();
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPaused());
    game->resumeWarningSound();
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    game->showWarning();
    // The borders exist from the start with scale 0. Showing and hiding them only changes the
    // scale, and tag 50 stands for the four.
    EXPECT_EQ(game->getChildByTag(50)->getScale(), 1);
    game->hideWarning();
    EXPECT_EQ(game->getChildByTag(50)->getScale(), 0);
}

}  // namespace
