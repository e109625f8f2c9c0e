/*
 * Sets off clears, items and settling on small boards written as text and compares the outcome
 * cell by cell. A test hands a TestBoard's cells and a PieceTracker to a BoardClearing, calls an
 * operation and then reads both sides: the arrays through the board, the piece events through the
 * tracker. The two keep separate state, so a hole made by hand has to be made in both. Tags are
 * ten times the row plus the column, and a coloured cell is written as its colour followed by its
 * letter. Random tests seed std::rand just before the call.
 */
#include "game/BoardClearing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TestBoard.h"

using game_testing::TestBoard;
using Removal = BoardClearing::Removal;

namespace {

// Stands in for the board's piece nodes: one numbered piece per cell, which the clearing
// removes, moves and adds through the listener, so a test sees exactly what the nodes would.
class PieceTracker : public BoardClearing::Listener {
public:
    // The tests take tags apart with / 10 and % 10, so a column number has to stay a single digit.
    explicit PieceTracker(int n) {
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) pieces_[CellTag::of(row, column)] = nextId_++;
        }
    }

    bool hasPieceAt(int tag) const override { return pieces_.count(tag) == 1; }
    void pieceCleared(int tag, Removal removal, int kind) override {
        // EXPECT_ records a failure and carries on, so one wrong event still leaves complete lists
        // for the later comparisons.
        EXPECT_TRUE(hasPieceAt(tag)) << "cleared twice: " << tag;
        pieces_.erase(tag);
        cleared.push_back(tag);
        removals[tag] = removal;
        // Lists just the specials that go off themselves, with the kind they fired as; pieces
        // swept away by a blast show up in cleared and removals alone.
        if (removal == Removal::SpecialPop) fired.push_back(std::to_string(tag) + ":" + std::to_string(kind));
    }
    void pieceRecoloured(int tag, int colour) override { recoloured.push_back(std::to_string(tag) + ">" + std::to_string(colour)); }
    void pieceFell(int fromTag, int toTag, int rows, int kind) override {
        EXPECT_TRUE(hasPieceAt(fromTag)) << "nothing falls from " << fromTag;
        // Falls have to be reported from the bottom up. If (0,0) moved to (2,0) before the piece
        // at (2,0) had gone to (3,0), the target would still be taken.
        EXPECT_FALSE(hasPieceAt(toTag)) << "falls onto a piece at " << toTag;
        pieces_[toTag] = pieces_[fromTag];
        pieces_.erase(fromTag);
        // Counts landings from falls and additions together, so a cell that a piece passes through
        // and another fills later ends above 1.
        writes[toTag] += 1;
        falls.push_back(std::to_string(fromTag) + ">" + std::to_string(toTag) + "/" + std::to_string(rows) + "k" +
                        std::to_string(kind));
    }
    BoardClearing::NewPiece pieceAdded(int column, int toTag, int rows, float delay, int kind) override {
        EXPECT_FALSE(hasPieceAt(toTag)) << "added onto a piece at " << toTag;
        EXPECT_EQ(CellTag::columnOf(toTag), column);
        pieces_[toTag] = nextId_++;
        writes[toTag] += 1;
        char text[64];
        // Two decimals hide the rounding of the float delay, so that the text can be compared
        // exactly.
        std::snprintf(text, sizeof text, "c%d>%d/%d@%.2f k%d", column, toTag, rows, static_cast<double>(delay), kind);
        added.push_back(text);
        // Colour 4 with letter 1 is the answer when a test has queued nothing or the queue has run
        // out.
        BoardClearing::NewPiece piece{4, 1};
        if (!newPieces.empty()) {
            piece = newPieces.front();
            newPieces.pop_front();
        }
        return piece;
    }

    std::size_t pieceCount() const { return pieces_.size(); }

    std::vector<int> cleared;
    std::map<int, Removal> removals;
    std::vector<std::string> fired;
    std::vector<std::string> recoloured;
    std::vector<std::string> falls;
    std::vector<std::string> added;
    std::map<int, int> writes;
    std::deque<BoardClearing::NewPiece> newPieces;

private:
    int nextId_ = 0;
    std::map<int, int> pieces_;
};

// Drops order and duplicates, for tests where just the covered cells matter. A piece cleared twice
// has to be caught separately, by comparing sizes.
std::set<int> asSet(const std::vector<int>& tags) { return {tags.begin(), tags.end()}; }

TEST(BoardClearing, SpecialLeftByAGroupDependsOnItsSize) {
    // Four pieces leave the 3 by 3 bomb (91), five the cross (92), six or more the three-row blast
    // (93); what these kinds do is shown by kBlastCases. 49 is a whole 7 by 7 board in one colour.
    const int expected[][2] = {{1, 0}, {3, 0}, {4, 91}, {5, 92}, {6, 93}, {7, 93}, {49, 93}};
    for (const auto& row : expected) EXPECT_EQ(BoardClearing::specialForGroupSize(row[0]), row[1]) << row[0];
    EXPECT_EQ(BoardClearing::itemTypeForFlag(6), 201);
    EXPECT_EQ(BoardClearing::itemTypeForFlag(7), 202);
    EXPECT_EQ(BoardClearing::itemTypeForFlag(8), 203);
}

TEST(BoardClearing, GroupClearTakesTheWholeColourGroupAndNothingElse) {
    TestBoard board({"11 12 21", "13 11 22", "31 11 B"});
    PieceTracker pieces(3);
    BoardClearing clearing(board.cells(), pieces);
    EXPECT_EQ(clearing.normalClear(0, 0, 1), 5);
    // The order is depth first: 10 touches the starting cell 0 but comes last, after the branch 1,
    // 11, 21 has been followed to its end.
    EXPECT_EQ(pieces.cleared, (std::vector<int>{0, 1, 11, 21, 10}));
    for (int tag : pieces.cleared) {
        EXPECT_EQ(pieces.removals[tag], Removal::GroupPop);
        EXPECT_EQ(board.type(tag / 10, tag % 10), 0);
        EXPECT_EQ(board.letter(tag / 10, tag % 10), 0);
    }
    EXPECT_EQ(board.rows(), (std::vector<std::string>{". . 21", ". . 22", "31 . B"}));
    // A cell of another colour clears nothing.
    EXPECT_EQ(clearing.normalClear(0, 2, 1), 0);
}

TEST(BoardClearing, GroupClearPassesOverACellOfTheColourThatHasNoPiece) {
    // The arrays still name colour 1 at (0,1), but no piece stands there: walking on from it
    // would lead back and forth between it and its neighbours without end.
    TestBoard board({"11 12 13", "21 22 23", "31 32 33"});
    PieceTracker pieces(3);
    // Takes the piece out of the tracker while the arrays keep its colour. The record is wiped
    // afterwards, so that cleared holds just what normalClear reports.
    pieces.pieceCleared(1, Removal::GroupPop, 0);
    pieces.cleared.clear();
    BoardClearing clearing(board.cells(), pieces);
    // The only neighbour of (0,0) with colour 1 is the empty (0,1), so the walk ends after one
    // cell. (0,2) is joined to the start through (0,1) alone and keeps its colour.
    EXPECT_EQ(clearing.normalClear(0, 0, 1), 1);
    EXPECT_EQ(pieces.cleared, (std::vector<int>{0}));
    EXPECT_EQ(clearing.normalClear(0, 1, 1), 0) << "the empty cell itself counts nothing";
    EXPECT_EQ(board.type(0, 2), 1) << "nothing beyond it is reached";
}

// A board and the cell to set off. count equals the size of cleared in each case, because a cell
// reached by two blasts counts once.
struct BlastCase {
    const char* name;
    std::vector<std::string> board;
    int row, column;
    int count;
    std::set<int> cleared;
    std::vector<std::string> fired;  // specials that went off, "tag:kind", in firing order
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlastCase. Failures then show the case's name instead of its raw bytes.
void PrintTo(const BlastCase& c, std::ostream* out) { *out << c.name; }

// Has to stay above kBlastCases, which copies it: both are filled at program start, in the order
// in which they stand here.
const std::vector<std::string> kPlain4 = {"11 12 13 21", "22 23 31 32", "33 41 42 43", "51 52 53 11"};

// Expected sets are unions of blasts, cut off at the board's edge. With the B at (1,0), the cross
// takes 10 to 13 and 2, 22, 32, which is 7, and the bomb adds 0, 1, 20 and 21 for 11. With the R
// at (2,2), rows 1 to 3 give 12 cells and the first bomb adds 0, 1 and 2 for 15. The items M, C
// and S are removed without firing.
const BlastCase kBlastCases[] = {
    {"bomb in the middle takes its 3 by 3 square", {"11 12 13 21", "22 B 31 32", "33 41 42 43", "51 52 53 11"}, 1, 1,
     9, {0, 1, 2, 10, 11, 12, 20, 21, 22}, {"11:91"}},
    {"bomb in a corner takes its three neighbours", {"B 12 13 21", "22 23 31 32", "33 41 42 43", "51 52 53 11"}, 0, 0,
     4, {0, 1, 10, 11}, {"0:91"}},
    {"cross takes its row and its column", {"11 12 13 21", "22 23 X 32", "33 41 42 43", "51 52 53 11"}, 1, 2, 7,
     {10, 11, 12, 13, 2, 22, 32}, {"12:92"}},
    {"cross sets off a special in its row and still takes that index's column cell",
     {"11 12 13 21", "B 23 X 32", "33 41 42 43", "51 52 53 11"}, 1, 2, 11,
     {0, 1, 2, 10, 11, 12, 13, 20, 21, 22, 32}, {"12:92", "10:91"}},
    {"three rows in the top row takes rows 0 and 1 only", {"11 R 13 21", "22 23 31 32", "33 41 42 43", "51 52 53 11"},
     0, 1, 8, {0, 1, 2, 3, 10, 11, 12, 13}, {"1:93"}},
    {"three rows in the bottom row takes the last two rows", {"11 12 13 21", "22 23 31 32", "33 41 42 43", "51 52 R 11"},
     3, 2, 8, {20, 21, 22, 23, 30, 31, 32, 33}, {"32:93"}},
    {"a special blasted by another fires with its own kind",
     {"11 12 13 21", "22 B 31 32", "33 41 R 43", "51 52 53 11"}, 1, 1, 15,
     {0, 1, 2, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33}, {"11:91", "22:93"}},
    {"items and every colour go alike under a blast", {"M 12 13 21", "C B 31 32", "33 S 42 43", "51 52 53 11"}, 1, 1, 9,
     {0, 1, 2, 10, 11, 12, 20, 21, 22}, {"11:91"}},
    {"a kind that is no special clears nothing", kPlain4, 0, 0, 0, {}, {}},
};

class BlastCases : public ::testing::TestWithParam<BlastCase> {};

TEST_P(BlastCases, CellsTakenAndCount) {
    const BlastCase& c = GetParam();
    TestBoard board(c.board);
    PieceTracker pieces(board.size());
    BoardClearing clearing(board.cells(), pieces);
    // Read before the call, because the blast sets the cell's type to 0. On the plain board this
    // is colour 1, the kind that is no special.
    const int kind = board.type(c.row, c.column);
    EXPECT_EQ(clearing.specialClear(c.row, c.column, kind), c.count);
    EXPECT_EQ(asSet(pieces.cleared), c.cleared);
    EXPECT_EQ(pieces.cleared.size(), c.cleared.size()) << "a piece was cleared twice";
    EXPECT_EQ(pieces.fired, c.fired);
    for (int tag : c.cleared) EXPECT_EQ(board.type(tag / 10, tag % 10), 0) << tag;
}

INSTANTIATE_TEST_SUITE_P(Specials, BlastCases, ::testing::ValuesIn(kBlastCases));

// Compares the sequence itself, which the set comparison in BlastCases cannot see.
TEST(BoardClearing, BombHitsItsNeighboursInTheirOrder) {
    TestBoard board({"11 12 13", "21 B 23", "31 32 33"});
    PieceTracker pieces(3);
    BoardClearing(board.cells(), pieces).specialClear(1, 1, 91);
    // The bomb, then left, right, up, up-left, up-right, down, down-left, down-right.
    EXPECT_EQ(pieces.cleared, (std::vector<int>{11, 10, 12, 1, 0, 2, 21, 20, 22}));
    // The removal tells the listener which piece went off and which was merely hit: the bomb pops,
    // its neighbour fades.
    EXPECT_EQ(pieces.removals[11], Removal::SpecialPop);
    EXPECT_EQ(pieces.removals[10], Removal::BlastFade);
}

TEST(BoardClearing, MagicBombSetsOffItsColourGroupAsBombs) {
    // The item stands where a colour-2 piece was; the colour-2 group around it goes off.
    TestBoard board({"11 12 13 12", "21 M 22 13", "31 23 32 33", "11 12 13 11"});
    PieceTracker pieces(4);
    BoardClearing clearing(board.cells(), pieces);
    // The last argument is the colour that the item's cell counts as. It is needed to join the
    // group: (1,0), (1,2) and (2,1) touch the M but not one another.
    const int count = clearing.useMagicBomb(1, 1, 2);
    // Group of colour 2 from (1,1): (1,1), (1,2), (2,1), (1,0) in search order; the last
    // one found, (1,0), fires first, and every group cell fires as a bomb.
    ASSERT_FALSE(pieces.fired.empty());
    EXPECT_EQ(pieces.fired.front(), "10:91");
    // The test fixes which bomb fires first and leaves the order of the other three open.
    std::set<std::string> firedSet(pieces.fired.begin(), pieces.fired.end());
    EXPECT_EQ(firedSet, (std::set<std::string>{"10:91", "11:91", "12:91", "21:91"}));
    // Their squares together cover the whole board but (3,3).
    std::set<int> expected;
    for (int tag : {0, 1, 2, 3, 10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32}) expected.insert(tag);
    EXPECT_EQ(asSet(pieces.cleared), expected);
    // The four squares have 6, 9, 9 and 9 cells and overlap heavily, yet a shared cell is counted
    // once, which gives 15 and not 33.
    EXPECT_EQ(count, static_cast<int>(expected.size()));
}

TEST(BoardClearing, LoneMagicBombGoesOffAsOneBomb) {
    TestBoard board({"11 12 13", "21 M 23", "31 32 33"});
    PieceTracker pieces(3);
    // None of the four direct neighbours has colour 4, so the group is the item's own cell and one
    // 3 by 3 square goes.
    EXPECT_EQ(BoardClearing(board.cells(), pieces).useMagicBomb(1, 1, 4), 9);
    EXPECT_EQ(pieces.fired, (std::vector<std::string>{"11:91"}));
}

TEST(BoardClearing, ClockItemIsOnePiece) {
    TestBoard board({"11 12", "C 22"});
    PieceTracker pieces(2);
    // The clock has no blast and joins no group; its removal is reported as ItemPop, so it is not
    // listed in fired.
    EXPECT_EQ(BoardClearing(board.cells(), pieces).useClock(1, 0), 1);
    EXPECT_EQ(pieces.cleared, (std::vector<int>{10}));
    EXPECT_EQ(pieces.removals[10], Removal::ItemPop);
}

TEST(BoardClearing, ColourSpreadChangesAtMostItsShareOfTheBoard) {
    // The path of the spread is random, so several seeds are tried. The number of changed cells is
    // not: nothing on this board blocks the walk.
    for (unsigned seed : {1u, 2u, 3u, 99u}) {
        TestBoard board = TestBoard::filled(7, "31");
        PieceTracker pieces(7);
        BoardClearing clearing(board.cells(), pieces);
        std::srand(seed);
        // Integer division: 49 / 4 gives 12. item203 counts this variable down and appends to
        // visited, so the caller's two variables show how far the walk came.
        int remaining = 7 * 7 / 4;
        std::vector<int> visited;
        clearing.item203(3, 3, 5, remaining, visited);
        EXPECT_EQ(remaining, 0);
        ASSERT_EQ(visited.size(), 12u) << seed;
        EXPECT_EQ(visited.front(), 33) << "the spread starts with the tapped piece";
        int changed = 0;
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                // The board starts in colour 3 throughout, so counting fives counts the changed
                // cells.
                changed += board.type(row, column) == 5;
                EXPECT_EQ(board.letter(row, column), 1) << "the letters stay";
            }
        }
        EXPECT_EQ(changed, 12);
        EXPECT_EQ(pieces.recoloured.size(), 12u);
    }
}

TEST(BoardClearing, ColourSpreadStopsAtSpecialsAndItems) {
    // The tapped piece is walled in by specials and items: it and the two pieces it reaches
    // change, fewer than the walk's share of the board.
    TestBoard board({"B M 11 X", "S 12 21 R", "C B B M", "11 12 13 21"});
    PieceTracker pieces(4);
    BoardClearing clearing(board.cells(), pieces);
    std::srand(7);
    int remaining = 12;
    std::vector<int> visited;
    // The spread ignores the old colour: from (1,1), colour 1, it passes to (1,2), colour 2, and
    // on to (0,2). It has to end there with 12 - 3 = 9 left over instead of searching on for more
    // cells.
    clearing.item203(1, 1, 4, remaining, visited);
    EXPECT_EQ(asSet(visited), (std::set<int>{11, 12, 2}));
    EXPECT_EQ(remaining, 9);
    EXPECT_EQ(board.rows()[0], "B M 41 X");
    EXPECT_EQ(board.rows()[1], "S 42 41 R");
    EXPECT_EQ(board.type(3, 1), 1) << "the walk never got below the specials";
}

TEST(BoardClearing, SettleLeavesNoHoleAndWritesNoCellTwice) {
    TestBoard board({"11 12 13 21", "22 23 31 32", "33 41 42 43", "51 52 53 11"});
    PieceTracker pieces(4);
    BoardClearing clearing(board.cells(), pieces);
    // Holes: column 0 rows 1 and 3; column 2 row 0; column 3 everything.
    for (int tag : {10, 30, 2, 3, 13, 23, 33}) {
        // The arrays and the tracker have to agree on the holes, or the falls and additions
        // reported by settle would fail the tracker's checks.
        board.cells().clear(tag);
        pieces.pieceCleared(tag, Removal::GroupPop, 0);
    }
    // Handed out column by column from the left, and from the bottom up within a column: the first
    // two fill (1,0) and (0,0), the third (0,2), the last four (3,3) up to (0,3).
    pieces.newPieces = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2}, {3, 3}};
    const int last = clearing.settle(0);
    EXPECT_EQ(pieces.pieceCount(), 16u);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) EXPECT_NE(board.letter(row, column), 0) << row << "," << column;
    }
    for (const auto& [tag, count] : pieces.writes) EXPECT_EQ(count, 1) << "cell " << tag << " written twice";
    // Column 0: (2,0) falls 1 to row 3, then (0,0) falls 2 to row 2; two new pieces.
    EXPECT_EQ(pieces.falls, (std::vector<std::string>{"20>30/1k0", "0>20/2k0"}));
    // The fall distance is the target row plus 4: (1,0) gives 5 and (3,3) gives 7. The delay grows
    // by 0.04 per new piece and runs on across columns, so the seventh waits 6 * 0.04 = 0.24.
    EXPECT_EQ(pieces.added, (std::vector<std::string>{"c0>10/5@0.00 k0", "c0>0/4@0.04 k0", "c2>2/4@0.08 k0",
                                                       "c3>33/7@0.12 k0", "c3>23/6@0.16 k0", "c3>13/5@0.20 k0",
                                                       "c3>3/4@0.24 k0"}));
    EXPECT_EQ(last, 3) << "the top new piece of the last column that got new pieces";
    // Column 0 from the top: the new 12 and 11, then the old 11 from (0,0) and the old 33 from
    // (2,0). Colour and letter travel together.
    EXPECT_EQ(board.rows(), (std::vector<std::string>{"12 12 21 33", "11 23 31 32", "11 41 42 31", "33 52 53 22"}));
}

TEST(BoardClearing, SettleCarriesTheKindAndKeepsAFullBoard) {
    TestBoard board({"11 12 13", "21 22 23", "31 32 33"});
    PieceTracker pieces(3);
    BoardClearing clearing(board.cells(), pieces);
    // A full board gives settle nothing to move, so it has no landing cell to return and sends no
    // event, whatever kind it is given.
    EXPECT_EQ(clearing.settle(91), CellTag::kNoCell);
    EXPECT_TRUE(pieces.falls.empty());
    EXPECT_TRUE(pieces.added.empty());
    // A bomb in the middle of a 3 by 3 board reaches all nine cells, so the next settle has to
    // refill the whole board.
    board.cells().type(1, 1) = 91;
    clearing.specialClear(1, 1, 91);
    // The last new piece lands on top of the last column, at tag 2. Nothing was queued, so the
    // tracker supplies its default piece, and the 91 given to settle comes back in the events.
    EXPECT_EQ(clearing.settle(91), 2);
    EXPECT_EQ(pieces.added.front(), "c0>20/6@0.00 k91");
    EXPECT_EQ(pieces.pieceCount(), 9u);
}

}  // namespace
