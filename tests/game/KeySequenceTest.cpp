/*
 * Tests KeySequence, which turns up to three keys into chains of touching pieces of one colour.
 * The first key selects the pieces that carry it, the second keeps those with a touching partner
 * of the same colour, and the third completes chains, from which getHeadList() picks the heads.
 * The sequence reads the board arrays and tells a listener about mark changes; MarkRecorder
 * replays these events so that they can be compared with isSelected(). A table covers whole key
 * sequences on fresh boards, and single tests cover list order, reset and pieces that move, leave
 * or change.
 */
#include "game/KeySequence.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "TestBoard.h"

using game_testing::TestBoard;
using Outcome = KeySequence::Outcome;

namespace {

// Keeps the marks the pieces would show, from the selection events alone.
struct MarkRecorder : KeySequence::Listener {
    std::set<int> marked;
    std::vector<std::string> events;
    void pieceSelectionChanged(int tag, bool selected, int step) override {
        if (selected) {
            marked.insert(tag);
        } else {
            marked.erase(tag);
        }
        events.push_back((selected ? "on " : "off ") + std::to_string(tag) + (selected ? "@" + std::to_string(step) : ""));
    }
};

struct KeyCase {
    const char* name;
    // The first string is row 0 and a tag is row * 10 + column, so the last cell of the third row
    // has tag 22.
    std::vector<std::string> board;
    std::vector<int> keys;
    Outcome lastOutcome;
    std::set<int> marked;         // marks shown after the last key
    int keyStep;                  // after the last key
    std::vector<int> heads;       // for a completed sequence
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// Rows are written top row first; a cell is colour digit + key symbol digit.
const std::vector<std::string> kThreeRows = {
    "11 12 13",
    "21 22 23",
    "31 32 33",
};

// Completed does not promise a head: keys 1 2 1 on a lone pair step back onto the first piece,
// which completes the sequence but gives no chain. A failed second key restarts as a first key, so
// the step is 1; a failed third key clears everything to step 0. A completed sequence stays at
// step 2.
const KeyCase kKeyCases[] = {
    {"first key marks every piece carrying it", kThreeRows, {2}, Outcome::Growing, {1, 11, 21}, 1, {}},
    {"first key nobody carries selects nothing",
     {"11 11", "21 21"}, {3}, Outcome::Nothing, {}, 0, {}},
    {"second key keeps first-key pieces with a partner and the partners", kThreeRows, {1, 2}, Outcome::Growing,
     {0, 1, 10, 11, 20, 21}, 2, {}},
    {"second key drops the first-key pieces without a partner",
     {"11 12 13", "21 41 23", "31 32 33"}, {1, 2}, Outcome::Growing, {0, 1, 20, 21}, 2, {}},
    {"second key without any partner starts a new sequence with that key",
     {"11 21 31", "22 32 42", "13 23 33"}, {1, 2}, Outcome::SecondKeyFailed, {10, 11, 12}, 1, {}},
    {"second key without partner that equals the first keeps its pieces marked",
     {"11 21 31", "22 32 42", "13 23 33"}, {1, 1}, Outcome::SecondKeyFailed, {0, 1, 2}, 1, {}},
    {"third key of a partial match completes where it can", 
     {"11 12 13", "21 22 43", "31 32 33"}, {1, 2, 3}, Outcome::Completed, {0, 1, 2, 10, 11, 20, 21, 22}, 2,
     {0, 20}},
    {"third key without any partner unmarks everything", kThreeRows, {1, 2, 2}, Outcome::ThirdKeyFailed, {}, 0, {}},
    {"one head per row group, the first-key piece", kThreeRows, {1, 2, 3}, Outcome::Completed,
     {0, 1, 2, 10, 11, 12, 20, 21, 22}, 2, {0, 10, 20}},
    {"two chains inside one group give one head, the piece of the chain selected first",
     {"11 12 13", "11 12 13", "21 21 21"}, {1, 2, 3}, Outcome::Completed, {0, 1, 2, 10, 11, 12}, 2, {11}},
    {"two separate groups of one colour give a head each",
     {"11 12 13", "41 42 43", "11 12 13"}, {1, 2, 3}, Outcome::Completed,
     {0, 1, 2, 10, 11, 12, 20, 21, 22}, 2, {0, 10, 20}},
    {"groups of two colours that touch are told apart",
     {"11 12 13", "21 22 23", "43 43 43"}, {1, 2, 3}, Outcome::Completed, {0, 1, 2, 10, 11, 12}, 2, {0, 10}},
    {"keys 1 1 2: two equal first keys then a third",
     {"11 11 12", "21 22 23", "31 32 33"}, {1, 1, 2}, Outcome::Completed, {0, 1, 2}, 2, {0}},
    {"keys A B A on an isolated pair find no chain",
     {"11 12 23", "21 32 43", "31 42 13"}, {1, 2, 1}, Outcome::Completed, {0, 1}, 2, {}},
    {"keys A B A with a third piece of the colour next to B find the chain",
     {"11 12 11", "21 32 43", "31 42 23"}, {1, 2, 1}, Outcome::Completed, {0, 1, 2}, 2, {0}},
    {"specials and items are nobody's partner",
     {"11 B 13", "21 M 23", "11 12 13"}, {1, 2}, Outcome::Growing, {20, 21}, 2, {}},
};

class KeySequenceCases : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeySequenceCases, MarksListsAndHeads) {
    const KeyCase& c = GetParam();
    TestBoard board(c.board);
    MarkRecorder marks;
    KeySequence sequence(board.cells(), marks);
    Outcome outcome = Outcome::Nothing;
    for (int key : c.keys) outcome = sequence.setSelectedPomble(key, sequence.keyStep());
    EXPECT_EQ(outcome, c.lastOutcome);
    EXPECT_EQ(marks.marked, c.marked);
    EXPECT_EQ(sequence.keyStep(), c.keyStep);
    if (c.lastOutcome == Outcome::Completed) {
        EXPECT_EQ(sequence.getHeadList(), c.heads);
    }
    // The sequence's own idea of the marks agrees with what the pieces were told.
    for (int tag = 0; tag < 100; ++tag) EXPECT_EQ(sequence.isSelected(tag), marks.marked.count(tag) == 1) << tag;
}

INSTANTIATE_TEST_SUITE_P(Boards, KeySequenceCases, ::testing::ValuesIn(kKeyCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "keys 1 1 2: two" becomes keys_1_1_2__two. The names must
                             // still differ after this. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (const char* p = param.param.name; *p; ++p) {
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(KeySequence, ListsKeepSelectionOrderAndCompletedMayRepeat) {
    // The middle piece carrying 3 is reached from both sides.
    TestBoard board({"11 12 11", "21 13 23", "31 42 33"});
    MarkRecorder marks;
    KeySequence sequence(board.cells(), marks);
    sequence.setSelectedPomble(1, 0);
    EXPECT_EQ(sequence.frontierList(), (std::vector<int>{0, 2, 10, 20}));
    sequence.setSelectedPomble(2, 1);
    // Pieces 10 and 20 have no touching 2 of their colour and drop out. Piece 1 touches both 0 and
    // 2 yet is listed once, unlike in the completed list, which may repeat a piece.
    EXPECT_EQ(sequence.frontierList(), (std::vector<int>{1}));
    EXPECT_EQ(sequence.selectedList(), (std::vector<int>{0, 2, 1}));
    sequence.setSelectedPomble(3, 2);
    EXPECT_EQ(sequence.completedList(), (std::vector<int>{11}));
    TestBoard twice({"11 12 13", "12 13 21", "31 32 33"});
    MarkRecorder marks2;
    KeySequence second(twice.cells(), marks2);
    for (int key : {1, 2, 3}) second.setSelectedPomble(key, second.keyStep());
    // (0,1) and (1,0) both lead to (1,1): it is completed twice, once from each.
    EXPECT_EQ(second.completedList(), (std::vector<int>{2, 11, 11, 22}));
    // The first chain found for (0,2) runs through (1,1) and (0,1), so (0,1), selected
    // before the others of that chain, is the head; (0,0) is in no chain found.
    EXPECT_EQ(second.getHeadList(), (std::vector<int>{1, 20}));
}

TEST(KeySequence, ResetUnmarksAndCanRestartWithAKey) {
    TestBoard board(kThreeRows);
    MarkRecorder marks;
    KeySequence sequence(board.cells(), marks);
    sequence.setSelectedPomble(1, 0);
    sequence.setSelectedPomble(2, 1);
    // With the last argument false only the frontier 1, 11, 21 is unmarked; the first-key pieces
    // keep their marks although the sequence has forgotten them.
    sequence.reset(false, 0, false);  // only the frontier
    EXPECT_EQ(marks.marked, (std::set<int>{0, 10, 20}));
    EXPECT_EQ(sequence.keyStep(), 0);
    EXPECT_TRUE(sequence.selectedList().empty());
    // The leftover marks are cleared by hand, since the sequence no longer lists those pieces and
    // the marks would spoil the next comparison.
    marks.marked.clear();
    sequence.reset(true, 3, true);
    EXPECT_EQ(marks.marked, (std::set<int>{2, 12, 22}));
    EXPECT_EQ(sequence.keyStep(), 1);
}

TEST(KeySequence, ListsFollowPiecesThatMoveOrLeave) {
    TestBoard board(kThreeRows);
    MarkRecorder marks;
    KeySequence sequence(board.cells(), marks);
    sequence.setSelectedPomble(1, 0);  // 0, 10, 20
    // The calls follow the pieces in order: 0 10 20 becomes 0 10, then 0 20, then 2 20. Tag 20 has
    // to be given up before another piece takes it over.
    sequence.pieceLeftBoard(20);
    sequence.pieceMoved(10, 20);
    sequence.piecesSwapped(0, 2);
    EXPECT_EQ(sequence.frontierList(), (std::vector<int>{2, 20}));
    EXPECT_TRUE(sequence.isSelected(2));
    EXPECT_TRUE(sequence.isSelected(20));
    EXPECT_FALSE(sequence.isSelected(0));
    EXPECT_FALSE(sequence.isSelected(10));
    marks.events.clear();
    sequence.reset(false, 0, true);
    // A first-key piece is in both the frontier and the selected list, so a full reset reports
    // each one twice; a listener must bear repeated off events.
    EXPECT_EQ(marks.events, (std::vector<std::string>{"off 2", "off 20", "off 2", "off 20"}));
}

TEST(KeySequence, APieceThatTurnsIntoAnItemMatchesNothingMore) {
    TestBoard board(kThreeRows);
    MarkRecorder marks;
    KeySequence sequence(board.cells(), marks);
    sequence.setSelectedPomble(1, 0);
    sequence.setSelectedPomble(2, 1);
    // The piece at (0, 1) becomes an item: letter -1 in the arrays, mark dropped silently.
    board.cells().type(0, 1) = 201;
    board.cells().letter(0, 1) = -1;
    sequence.pieceLostSelection(1);
    // The entry for tag 1 stays in the list at its old place; its letter -1 equals none of the
    // keys pressed here.
    EXPECT_EQ(sequence.selectedList(), (std::vector<int>{0, 10, 20, 1, 11, 21}));
    EXPECT_EQ(sequence.setSelectedPomble(3, 2), Outcome::Completed);
    // Piece 2 still carries 3, but its way there led through tag 1, so only the other two rows
    // complete.
    EXPECT_EQ(sequence.completedList(), (std::vector<int>{12, 22}));
    EXPECT_EQ(sequence.getHeadList(), (std::vector<int>{10, 20}));
}

TEST(KeySequence, GroupOfAHeadReadsTheArrays) {
    TestBoard board({"11 12 13", "13 22 11", "11 11 23"});
    std::vector<int> group;
    board.cells().getBlockList(0, 0, 1, group);
    // The walk goes from 0 right to 2, down to 12, then back to 10, 20 and 21, and takes any
    // letter of colour 1. Tag 22 touches 12 but has colour 2.
    EXPECT_EQ(group, (std::vector<int>{0, 1, 2, 12, 10, 20, 21}));
    EXPECT_TRUE(board.cells().blockList(0, 0, 2).empty());
    // Tag 22 has the same colour but meets 11 only at a corner, which does not count as touching.
    EXPECT_EQ(board.cells().blockList(1, 1, 2), (std::vector<int>{11}));
}

}  // namespace
