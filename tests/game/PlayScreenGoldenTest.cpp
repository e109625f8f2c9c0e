// The play screen's layouts as golden scene dumps (tests/game/golden/); the rules are checked
// by the getters of the other play screen tests.
#include <gtest/gtest.h>

#include "PlayScreenFixture.h"
#include "support/GoldenDump.h"

namespace {

using testing_support::GoldenDump;

class PlayScreenGoldenTest : public game_testing::PlayScreenFixture {};

TEST_F(PlayScreenGoldenTest, CreatedPlayScreen) {
    ASSERT_NE(startGame(), nullptr);
    step();
    EXPECT_TRUE(GoldenDump::matches(game->dump(), "game", "play_screen_created"));
}

TEST_F(PlayScreenGoldenTest, PlayScreenAfterAClearHasSettled) {
    ASSERT_NE(startGame(), nullptr);
    skipStartShow();
    setBoard(boardWithOneWord());
    typeKeys({1, 2, 3});
    run(1.0f);
    EXPECT_TRUE(GoldenDump::matches(game->dump(), "game", "play_screen_after_clear"));
}

TEST_F(PlayScreenGoldenTest, PauseBoard) {
    ASSERT_NE(startGame(), nullptr);
    ASSERT_NE(game->getPauseScene(), nullptr);
    EXPECT_TRUE(GoldenDump::matches(game->getPauseScene()->dump(), "game", "pause_board"));
}

}  // namespace
