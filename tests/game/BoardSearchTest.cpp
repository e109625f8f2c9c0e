#include "game/BoardSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "TestBoard.h"

using game_testing::TestBoard;

namespace {

// hint lists tags in the order they are found, and that order is compared too.
struct MoveCase {
    const char* name;
    std::vector<std::string> board;
    bool noMove;
    std::vector<int> hint;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

const MoveCase kMoveCases[] = {
    {"pairs only: no move, nothing to hint", {"11 12 21", "31 41 22", "32 42 51"}, true, {}},
    {"a group of three is a move and the hint", {"11 12 21", "31 13 22", "32 42 51"}, false, {0, 1, 11}},
    // Off the diagonal, so a hint with row and column exchanged would name another cell.
    {"a special without any group is a move, hinted alone", {"11 12 21", "31 41 B", "X 42 51"}, false, {12}},
    {"the first group in row-major order is hinted, not the biggest",
     {"21 22 11", "23 31 12", "41 42 13"}, false, {0, 1, 10}},
    {"items of one kind next to each other group like a colour", {"M M 21", "31 M 22", "32 42 51"}, false, {0, 1, 11}},
    {"a group is hinted before a special that comes first", {"11 B 21", "31 22 23", "32 42 51"}, false, {2, 12, 11}},
};

class MoveCases : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveCases, NoMoveTestAndHint) {
    const MoveCase& c = GetParam();
    TestBoard board(c.board);
    EXPECT_EQ(BoardSearch::ifNoMove(board.cells()), c.noMove);
    EXPECT_EQ(BoardSearch::hintCells(board.cells()), c.hint);
}

INSTANTIATE_TEST_SUITE_P(Boards, MoveCases, ::testing::ValuesIn(kMoveCases));

// Splits the rows at the spaces and counts equal cells, which gives a picture of the board that
// does not depend on where the pieces stand.
std::map<std::string, int> pieceCounts(const TestBoard& board) {
    std::map<std::string, int> counts;
    for (const std::string& row : board.rows()) {
        std::size_t start = 0;
        while (start < row.size()) {
            std::size_t end = row.find(' ', start);
            if (end == std::string::npos) end = row.size();
            counts[row.substr(start, end - start)] += 1;
            start = end + 1;
        }
    }
    return counts;
}

TEST(BoardSearch, ShuffleKeepsEveryPieceAndEndsWithAMove) {
    // A 7 by 7 board of pairs and singles in a repeating pattern, with no group of three.
    std::vector<std::string> rows;
    for (int row = 0; row < 7; ++row) {
        std::string line;
        for (int column = 0; column < 7; ++column) {
            // The colour moves on by 2 to the right and by 1 downwards, modulo 5, so direct
            // neighbours differ. Row 0 reads 1, 3, 5, 2, 4, 1, 3.
            const int colour = (row + 2 * column) % 5 + 1;
            line += std::to_string(colour) + std::to_string(column % 3 + 1) + " ";
        }
        rows.push_back(line);
    }
    TestBoard board(rows);
    ASSERT_TRUE(BoardSearch::ifNoMove(board.cells()));
    const auto before = pieceCounts(board);
    std::srand(12345);
    int swaps = 0;
    EXPECT_TRUE(BoardSearch::shuffleUntilMove(board.cells(), [&](int a, int b) {
        EXPECT_GE(a, 0);
        // The highest tag on a 7 by 7 board is 66, for (6,6).
        EXPECT_LT(b, 67);
        ++swaps;
    }));
    EXPECT_FALSE(BoardSearch::ifNoMove(board.cells()));
    EXPECT_EQ(pieceCounts(board), before) << "a shuffle only exchanges cells";
    // The search for a move comes after a full round of swaps, not after a single one, so the
    // total is a multiple of the round.
    EXPECT_EQ(swaps % BoardSearch::kSwapsPerRound, 0);
    EXPECT_GE(swaps, BoardSearch::kSwapsPerRound);
}

TEST(BoardSearch, ShuffleDrawsFourNumbersPerSwapInOrder) {
    TestBoard board({"11 12 21", "31 41 22", "32 42 51"});
    std::srand(77);
    std::vector<int> expected;
    for (int i = 0; i < BoardSearch::kSwapsPerRound; ++i) {
        // Four separate statements fix the order of the draws; as arguments of one call they could
        // be evaluated in another order. A pair that names the same cell twice stays in the list,
        // so the callback has to report it as well.
        const int r1 = std::rand() % 3;
        const int c1 = std::rand() % 3;
        const int r2 = std::rand() % 3;
        const int c2 = std::rand() % 3;
        expected.push_back(r1 * 10 + c1);
        expected.push_back(r2 * 10 + c2);
    }
    std::srand(77);
    std::vector<int> seen;
    BoardSearch::shuffleUntilMove(board.cells(), [&](int a, int b) {
        // expected covers one round, so swaps from later rounds are left out.
        if (seen.size() < expected.size()) {
            seen.push_back(a);
            seen.push_back(b);
        }
    });
    EXPECT_EQ(seen, expected);
}

TEST(BoardSearch, ShuffleGivesUpOnABoardThatCanNeverHaveAMove) {
    TestBoard board({"11 21", "31 41"});
    std::srand(5);
    // Four pieces of four colours cannot form a group of three in any order, so the shuffle has to
    // stop by itself after a limited number of rounds. It also has to accept a null callback.
    EXPECT_FALSE(BoardSearch::shuffleUntilMove(board.cells(), nullptr));
    EXPECT_TRUE(BoardSearch::ifNoMove(board.cells()));
}

TEST(BoardSearch, ItemCellIsAColourPieceDrawnRowThenColumn) {
    TestBoard board({"B X R", "M 21 C", "S B X"});
    std::srand(3);
    // The board has a single colour piece, so the answer is 11 whatever is drawn.
    EXPECT_EQ(BoardSearch::drawColourCell(board.cells()), 11);
    TestBoard none({"B X", "M C"});
    // With no colour piece to find, the call has to return kNoCell instead of drawing for ever.
    EXPECT_EQ(BoardSearch::drawColourCell(none.cells()), CellTag::kNoCell);
    // The draws: row first, then column, again until a colour piece comes up.
    TestBoard mixed({"11 B", "X 21"});
    std::srand(11);
    int expected = CellTag::kNoCell;
    while (expected == CellTag::kNoCell) {
        const int row = std::rand() % 2;
        const int column = std::rand() % 2;
        // The colour pieces stand on the diagonal, at (0,0) and (1,1), so a draw hits one exactly
        // when row and column are equal.
        if (row == column) expected = row * 10 + column;
    }
    std::srand(11);
    EXPECT_EQ(BoardSearch::drawColourCell(mixed.cells()), expected);
}

}  // namespace
