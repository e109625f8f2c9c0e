#include <gtest/gtest.h>

#include "game/PieceTapRules.h"
#include "game/PieceType.h"

namespace {

using Tap = PieceTapRules::Tap;

TEST(PieceTapRulesTest, ColoursDeselectSpecialsFireItemsAreUsed) {
    struct Case {
        int type;
        Tap tap;
    };
    const Case cases[] = {
        {PieceType::kEmpty, Tap::Deselect},     {1, Tap::Deselect},
        {PieceType::kLastColour, Tap::Deselect}, {90, Tap::Deselect},
        {PieceType::kBomb, Tap::FireSpecial},   {PieceType::kCross, Tap::FireSpecial},
        {PieceType::kThreeRows, Tap::FireSpecial}, {199, Tap::FireSpecial},
        {PieceType::kMagicBomb, Tap::UseItem},  {PieceType::kClock, Tap::UseItem},
        {PieceType::kColourSpread, Tap::UseItem}, {204, Tap::UseItem},
    };
    for (const Case& c : cases) EXPECT_EQ(PieceTapRules::onTap(c.type), c.tap) << c.type;
}

TEST(PieceTapRulesTest, EachItemScoresSettlesAndShowsStarsItsOwnWay) {
    struct Case {
        int type;
        bool known, bombSound, scores;
        int scoreCount;
        bool settles;
        int settleKind;
        bool star;
    };
    const int cleared = 11;
    const Case cases[] = {
        // The clock scores one piece whatever it cleared.
        {PieceType::kClock, true, false, true, 1, true, 0, true},
        // The magic bomb scores what it cleared and settles as a bomb does.
        {PieceType::kMagicBomb, true, true, true, cleared, true, PieceType::kBomb, true},
        // The colour spread only recolours: the combo goes up, nothing is scored or settled.
        {PieceType::kColourSpread, true, false, false, 0, false, 0, false},
        {PieceType::kBomb, false, false, false, 0, false, 0, false},
        {3, false, false, false, 0, false, 0, false},
        {204, false, false, false, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        const PieceTapRules::AfterItem after = PieceTapRules::afterItem(c.type, cleared);
        EXPECT_EQ(after.known, c.known) << c.type;
        EXPECT_EQ(after.bombSound, c.bombSound) << c.type;
        EXPECT_EQ(after.scores, c.scores) << c.type;
        EXPECT_EQ(after.scoreCount, c.scoreCount) << c.type;
        EXPECT_EQ(after.settles, c.settles) << c.type;
        EXPECT_EQ(after.settleKind, c.settleKind) << c.type;
        EXPECT_EQ(after.scoreStar, c.star) << c.type;
    }
}

}  // namespace
