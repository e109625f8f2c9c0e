/*
 * Takes a piece through its effects, then makes a keyboard and a top bar, all with the search
 * paths emptied. Log lines are collected in the fixture, so the test can tell that the gaps were
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/GameBoard.h"
#include "game/GameFixture.h"
#include "game/KeyBoard3.h"
#include "game/Pomble.h"
#include "game/TopBar.h"

namespace {

using game_testing::GameFixture;

// Without its pictures and lists the game still builds every piece and plays every
// effect: what is missing is logged and left out.
class MissingResourcesTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        // The sink writes into this fixture's logLines, so it has to go before the fixture does.
        engine::setLogSink(nullptr);
        GameFixture::TearDown();
    }

    std::vector<std::string> logLines;
};

TEST_F(MissingResourcesTest, PiecesBoardKeyboardAndBarAreMadeWithoutPictures) {
    GameBoard* board = GameBoard::create(7);
    ASSERT_NE(board, nullptr);
    screen->addChild(board);
    Pomble* piece = board->getPomble(3, 3);
    ASSERT_NE(piece, nullptr);
    // The delete action takes the piece off the board, and its parent is read after that; the
    // release below pairs with this.
    piece->retain();
    EXPECT_EQ(piece->getPicture(), nullptr);
    EXPECT_FALSE(logLines.empty());

    piece->selectedAction(true, 0);
    piece->changedToItem(piece->getType(), 201);
    piece->hintAction();
    piece->dropAction(1, 0, 0);
    piece->setLastDrop(true);
    board->addSpecialPomble(5, 0, 0)->specialPombleDeletedAction(92);
    board->addSpecialPomble(4, 0, 1)->specialPombleDeletedAction(91);
    piece->deleteAction(true, 0);
    run(4);
    EXPECT_EQ(piece->getParent(), nullptr);
    EXPECT_EQ(log.count("landed"), 1u);
    piece->release();

    KeyBoard3* keyboard = KeyBoard3::create();
    ASSERT_NE(keyboard, nullptr);
    keyboard->setLocked(1);
    screen->addChild(keyboard);

    TopBar* bar = TopBar::create(60);
    ASSERT_NE(bar, nullptr);
    screen->addChild(bar);
    bar->setScore(1234);
    bar->restartTimer();
    run(1);
    EXPECT_FALSE(keyboard->isLocked());
    // One second gone from 60, with a tolerance of 0.15 s, or nine frames.
    EXPECT_NEAR(bar->getRemainTime(), 59, 0.15);
}

}  // namespace
