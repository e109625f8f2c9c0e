#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "game/GameBoard.h"
#include "game/GameFixture.h"
#include "game/Pomble.h"

namespace {

using game_testing::GameFixture;

class GameBoardTest : public GameFixture {
protected:
    // Returns null when the board refuses the size, so callers that expect a board can assert on
    // it. On success the screen becomes the parent, which keeps the board alive while frames run.
    GameBoard* makeBoard(int n = 7) {
        GameBoard* board = GameBoard::create(n);
        if (board) screen->addChild(board, 2);
        return board;
    }

    // Collects every match instead of the first one, so a test can prove that exactly one child
    // carries a tag.
    static std::vector<engine::Node*> childrenTagged(const engine::Node* parent, int tag) {
        std::vector<engine::Node*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (child->getTag() == tag) found.push_back(child);
        }
        return found;
    }

    // The refill piece of a column, moved into a cell as the settle step does.
    static Pomble* refill(GameBoard* board, int column) {
        Pomble* piece = board->addPomble(column);
        // On a board of seven the cell tags end at 66, so 100 cannot be mistaken for a cell. Many
        // refills may share it because none is looked up by tag again.
        piece->setTag(100);  // out of the way of the next refill
        return piece;
    }
};

// Indexed [row][column] from the top row down. The values are written out here so that the test
// does not depend on the board's own table.
const int kTutorialTypes[7][7] = {
    {2, 1, 1, 1, 4, 3, 3}, {1, 5, 2, 5, 5, 2, 2}, {3, 3, 2, 3, 3, 2, 2}, {1, 2, 5, 4, 3, 1, 5},
    {1, 4, 1, 2, 1, 4, 1}, {2, 4, 2, 4, 5, 4, 5}, {4, 3, 3, 1, 4, 3, 1},
};
const int kTutorialLetters[7][7] = {
    {1, 1, 2, 3, 3, 2, 3}, {1, 1, 1, 3, 1, 2, 2}, {2, 3, 3, 2, 3, 2, 2}, {2, 3, 1, 1, 3, 3, 3},
    {1, 3, 2, 2, 2, 3, 2}, {2, 3, 1, 2, 1, 2, 2}, {3, 1, 2, 2, 1, 2, 2},
};

TEST_F(GameBoardTest, RandomBoardDrawsAllTypesThenAllLettersRowByRow) {
    GameBoard* board = makeBoard();
    ASSERT_NE(board, nullptr);
    // Creating the board has already used up draws from this seed. Starting the sequence again
    // replays them: 49 types first, then 49 letters, so the two loops cannot be merged into one.
    std::srand(kSeed);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(board->getTypeArray()[row][column], std::rand() % 5 + 1) << row << "," << column;
        }
    }
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            EXPECT_EQ(board->getLetterArray()[row][column], std::rand() % 3 + 1) << row << "," << column;
        }
    }
}

TEST_F(GameBoardTest, PiecesAgreeWithTheArraysAndStandInTheirCells) {
    GameBoard* board = makeBoard();
    EXPECT_EQ(board->getContentSize(), engine::Size(700, 700));
    EXPECT_EQ(board->getAnchorPoint(), engine::Vec2(0, 0));
    int backgrounds = 0;
    for (engine::Node* child : board->getChildren()) {
        if (child->getZOrder() != 0) continue;
        ++backgrounds;
        EXPECT_EQ(pictureOf(child), "grid_cell.png");
        EXPECT_EQ(child->getOpacity(), 128);
        EXPECT_EQ(child->getAnchorPoint(), engine::Vec2(0, 0));
        // Row by row from the top, each at its cell's lower left corner.
        int row = (backgrounds - 1) / 7;
        // The running count gives the cell, as children of equal z order come in the order they
        // were added. The tenth background gives 9 / 7 = row 1 and 9 % 7 = column 2, hence the
        // position (200, 500).
        int column = (backgrounds - 1) % 7;
        EXPECT_EQ(child->getPosition(), engine::Vec2(column * 100, (6 - row) * 100)) << row << "," << column;
    }
    EXPECT_EQ(backgrounds, 49);
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(row * 10 + column);
            Pomble* piece = board->getPomble(row, column);
            ASSERT_NE(piece, nullptr);
            int type = board->getTypeArray()[row][column];
            int letter = board->getLetterArray()[row][column];
            EXPECT_GE(type, 1);
            EXPECT_LE(type, 5);
            EXPECT_GE(letter, 1);
            EXPECT_LE(letter, 3);
            EXPECT_EQ(piece->getType(), type);
            EXPECT_EQ(piece->getLetter(), letter);
            // Pieces stand 48 points in from the cell's lower left corner. Row 2, column 3 gives
            // (348, 448).
            EXPECT_EQ(piece->getPosition(), engine::Vec2(column * 100 + 48, (6 - row) * 100 + 48));
            EXPECT_FLOAT_EQ(piece->getScale(), 0.85f);
            EXPECT_EQ(piece->getZOrder(), 1);
        }
    }
}

TEST_F(GameBoardTest, SameSeedSameBoard) {
    GameBoard* first = makeBoard();
    GameBoard* second = makeBoard();
    EXPECT_EQ(first->getTypeArray(), second->getTypeArray());
    EXPECT_EQ(first->getLetterArray(), second->getLetterArray());
    // Creation seeds the generator afresh each time, which is why the first two boards match
    // although the first had already drawn. A different seed has to be set before the third board
    // is made.
    GameRandom::setSeedForTesting(kSeed + 1);
    GameBoard* third = makeBoard();
    EXPECT_NE(first->getTypeArray(), third->getTypeArray());
}

// A tag has one decimal digit for the column, so ten is the largest size. With eleven, column 10
// of row 0 would share tag 10 with column 0 of row 1.
TEST_F(GameBoardTest, SizesOutsideTheTagSchemeAreRefused) {
    EXPECT_EQ(GameBoard::create(0), nullptr);
    EXPECT_EQ(GameBoard::create(11), nullptr);
    GameBoard* largest = makeBoard(10);
    ASSERT_NE(largest, nullptr);
    EXPECT_NE(largest->getPomble(9, 9), nullptr);
    EXPECT_EQ(largest->getContentSize(), engine::Size(1000, 1000));
}

TEST_F(GameBoardTest, TutorialBoardIsTheFixedLayout) {
    UserInfo::sharedInfo()->setTutorialMode(true);
    GameBoard* board = makeBoard();
    for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 7; ++column) {
            SCOPED_TRACE(row * 10 + column);
            EXPECT_EQ(board->getTypeArray()[row][column], kTutorialTypes[row][column]);
            EXPECT_EQ(board->getLetterArray()[row][column], kTutorialLetters[row][column]);
            EXPECT_EQ(board->getPomble(row, column)->getType(), kTutorialTypes[row][column]);
            EXPECT_EQ(board->getPomble(row, column)->getLetter(), kTutorialLetters[row][column]);
        }
    }
    // The initial fill takes nothing from the refill queue.
    EXPECT_EQ(board->getRefillIndex(), 0);
}

TEST_F(GameBoardTest, TutorialRefillsFollowTheQueueAcrossColumns) {
    const std::pair<int, int> scripted[42] = {
        {3, 1}, {3, 2}, {3, 3}, {4, 2}, {2, 2}, {3, 2}, {1, 3}, {1, 1}, {1, 2}, {1, 2}, {4, 3}, {4, 1}, {4, 2}, {2, 3},
        {3, 2}, {2, 1}, {3, 1}, {5, 2}, {3, 2}, {1, 3}, {2, 2}, {4, 2}, {2, 2}, {4, 2}, {4, 1}, {1, 3}, {2, 3}, {2, 2},
        {3, 2}, {4, 1}, {5, 3}, {1, 2}, {3, 1}, {4, 3}, {5, 2}, {2, 1}, {1, 1}, {2, 1}, {3, 3}, {4, 2}, {5, 1}, {1, 3},
    };
    UserInfo::sharedInfo()->setTutorialMode(true);
    GameBoard* board = makeBoard();
    for (int i = 0; i < 42; ++i) {
        // The column cycles while the expected entry simply advances, which shows one queue shared
        // by all columns. The ninth refill goes to column 1 and still takes the ninth entry, {1,
        // 2}.
        Pomble* piece = refill(board, i % 7);
        EXPECT_EQ(std::make_pair(piece->getType(), piece->getLetter()), scripted[i]) << "refill " << i + 1;
    }
    // Entries 43 to 90 draw a type and then a letter, as a normal game does.
    GameRandom::setSeedForTesting(7);
    GameRandom::seed();
    // The pieces are stored first and compared later. Calling std::rand between two refills would
    // take draws away from the board.
    std::vector<std::pair<int, int>> drawn;
    for (int i = 42; i < 90; ++i) {
        Pomble* piece = refill(board, i % 7);
        drawn.emplace_back(piece->getType(), piece->getLetter());
    }
    std::srand(7);
    for (const auto& entry : drawn) {
        int type = std::rand() % 5 + 1;
        int letter = std::rand() % 3 + 1;
        EXPECT_EQ(entry, std::make_pair(type, letter));
    }
    // Entries 91 to 120 make empty pieces without a picture; after them the draws go on.
    for (int i = 90; i < 120; ++i) {
        Pomble* piece = refill(board, i % 7);
        EXPECT_EQ(piece->getType(), 0) << "refill " << i + 1;
        EXPECT_EQ(piece->getLetter(), 0);
        EXPECT_EQ(piece->getPicture(), nullptr);
    }
    Pomble* beyond = refill(board, 0);
    EXPECT_TRUE(PieceType::isColour(beyond->getType()));
    EXPECT_GE(beyond->getLetter(), 1);
    // The index counts every refill, the empty ones included: 42 scripted, 48 drawn, 30 empty and
    // this last one.
    EXPECT_EQ(board->getRefillIndex(), 121);
}

TEST_F(GameBoardTest, RefillPieceWaitsFourRowsAboveItsColumnUnderTheTagN) {
    GameBoard* board = makeBoard();
    // The board's fill has moved the sequence on, so it is set back to its start before the refill
    // draws its type and letter.
    GameRandom::seed();
    Pomble* piece = board->addPomble(3);
    std::srand(kSeed);
    int type = std::rand() % 5 + 1;
    int letter = std::rand() % 3 + 1;
    EXPECT_EQ(piece->getType(), type);
    EXPECT_EQ(piece->getLetter(), letter);
    // Column 3 gives x = 3 x 100 + 48. The top row stands at y = 648, and four rows of 100 above
    // it make 1048.
    EXPECT_EQ(piece->getPosition(), engine::Vec2(348, 1048));
    EXPECT_FLOAT_EQ(piece->getScale(), 0.85f);
    EXPECT_EQ(piece->getZOrder(), 1);
    // Tag 7 belongs to no cell here, since row 0 ends at tag 6 and row 1 begins at 10. The waiting
    // piece therefore hides no piece on the board.
    std::vector<engine::Node*> tagged = childrenTagged(board, 7);
    ASSERT_EQ(tagged.size(), 1u);
    EXPECT_EQ(tagged[0], piece);
}

TEST_F(GameBoardTest, SpecialBySizeOfItsGroup) {
    struct Case {
        int size;
        int type;
    };
    // A group of 4 makes 91, 5 makes 92, and 6 or more makes 93. The sizes 7 and 49 check that the
    // last type has no upper limit.
    const Case cases[] = {{4, 91}, {5, 92}, {6, 93}, {7, 93}, {49, 93}};
    GameBoard* board = makeBoard();
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Pomble* old = board->getPomble(2, column);
        // The board drops the old piece when the special takes its cell. The extra reference keeps
        // it valid for the two checks that follow and is given back right after them.
        old->retain();
        Pomble* special = board->addSpecialPomble(c.size, 2, column);
        ASSERT_NE(special, nullptr);
        EXPECT_EQ(old->getParent(), nullptr);
        EXPECT_EQ(old->numberOfRunningActions(), 0u);
        old->release();
        EXPECT_EQ(board->getPomble(2, column), special);
        EXPECT_EQ(childrenTagged(board, 20 + column).size(), 1u);
        EXPECT_EQ(special->getType(), c.type);
        EXPECT_EQ(special->getLetter(), -1);
        EXPECT_EQ(board->getTypeArray()[2][column], c.type);
        EXPECT_EQ(board->getLetterArray()[2][column], -1);
        EXPECT_EQ(special->getPosition(), board->piecePosition(2, column));
        // It pops up from nothing.
        EXPECT_FLOAT_EQ(special->getScale(), 0);
        EXPECT_NE(special->getActionByTag(Pomble::kPopActionTag), nullptr);
        // Each case works in its own column of row 2, so no case replaces the special of an
        // earlier one.
        ++column;
    }
    run(0.7f);
    EXPECT_FLOAT_EQ(board->getPomble(2, 0)->getScale(), 0.85f);
}

TEST_F(GameBoardTest, SpecialForACellLeftByItsPieceIsAddedAsWell) {
    GameBoard* board = makeBoard();
    Pomble* cleared = board->getPomble(4, 4);
    // Tag 49 would be column 9 of row 4, which a board of seven does not have. The cell now looks
    // empty to a lookup, so the special finds nothing to replace and the old piece stays a child.
    cleared->setTag(49);
    Pomble* special = board->addSpecialPomble(5, 4, 4);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(cleared->getParent(), board);
    EXPECT_EQ(board->getPomble(4, 4), special);
}

TEST_F(GameBoardTest, NoSpecialForASmallGroupOrACellOffTheBoard) {
    GameBoard* board = makeBoard();
    GameBoard::CellArray types = board->getTypeArray();
    Pomble* piece = board->getPomble(1, 1);
    // Three pieces are one short of the smallest group that earns a special. The next two calls
    // have a large enough group but a row or a column outside 0 to 6.
    EXPECT_EQ(board->addSpecialPomble(3, 1, 1), nullptr);
    EXPECT_EQ(board->addSpecialPomble(4, 7, 0), nullptr);
    EXPECT_EQ(board->addSpecialPomble(4, 0, -1), nullptr);
    EXPECT_EQ(board->getPomble(1, 1), piece);
    EXPECT_EQ(board->getTypeArray(), types);
}

}  // namespace
