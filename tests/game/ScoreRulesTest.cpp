/*
 * Checks the scoring arithmetic with fixed tables, feeding plain numbers to the static functions
 * of ScoreRules with no screen or board behind them. The combo count selects the multiplier of a
 * clear, the length of the combo window and the number of stars.
 */
#include "game/ScoreRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ScoreRules, ComboMultiplierIsTheSumOfTheWeights) {
    // Each entry adds the weight of its combo to the entry before: 13 at combo 7 plus weight 6
    // gives 19 at combo 8, then weight 2 gives 21.
    const int multipliers[] = {0, 1, 2, 3, 5, 7, 10, 13, 19, 21, 23, 25, 27};
    for (int combo = 0; combo < 13; ++combo) EXPECT_EQ(ScoreRules::comboMultiplier(combo), multipliers[combo]) << combo;
    EXPECT_EQ(ScoreRules::comboWeight(8), 6);
    EXPECT_EQ(ScoreRules::comboWeight(9), 2);
    EXPECT_EQ(ScoreRules::comboWeight(40), 2);
}

TEST(ScoreRules, ScoreOfAClear) {
    struct Case {
        int combo, count, kind;
        float before, after;
    };
    // Kinds 0, 91, 92 and 93 fit before + multiplier x 50 x (1 + count / 10) x count: combo 2 with
    // 3 pieces gives 2 x 50 x 1.3 x 3 = 390.
    const Case cases[] = {
        {1, 3, 0, 0, 195},          // the first clear of a game
        {1, 4, 0, 0, 280},
        {1, 5, 0, 0, 375},
        {2, 3, 0, 0, 390},
        {8, 3, 0, 0, 19 * 195},     // amazing mode weighs 6
        {9, 3, 0, 0, 21 * 195},
        {1, 1, 0, 0, 55},           // the clock item
        {3, 9, 91, 100, 100 + 3 * 50 * 1.9f * 9},
        {2, 6, 92, 0, 2 * 50 * 1.6f * 6},
        {5, 15, 93, 1000, 1000 + 7 * 50 * 2.5f * 15},
        {1, 3, 201, 500, 500},      // other kinds add nothing
        {0, 3, 0, 10, 10},          // without a combo nothing is won
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ScoreRules::scoreAfterClear(c.before, c.combo, c.count, c.kind), c.after)
            << c.combo << " " << c.count << " " << c.kind;
    }
}

TEST(ScoreRules, ComboWindowShrinksFromEightAndStopsAtOneAndAHalf) {
    // Past combo 8 each step takes off 0.18 s: combo 16 leaves 3 - 8 x 0.18 = 1.56, while combo 17
    // would give 1.38 and is held at 1.5.
    const float windows[][2] = {{1, 3.0f}, {7, 3.0f}, {8, 3.0f}, {9, 2.82f}, {10, 2.64f}, {16, 1.56f}, {17, 1.5f}, {30, 1.5f}};
    for (const auto& w : windows) {
        EXPECT_FLOAT_EQ(ScoreRules::comboWindowAfterStep(static_cast<int>(w[0])), w[1]) << w[0];
    }
    // Thirty ticks use up a 3-second window only at the thirty-first, since 0.1 is not exact.
    float window = ScoreRules::comboWindowAfterStep(1);
    int ticks = 0;
    while (window >= 0) {
        window = ScoreRules::comboWindowAfterTick(window);
        ++ticks;
    }
    EXPECT_EQ(ticks, 31);
}

TEST(ScoreRules, StarsPerCombo) {
    // Combo 0 gives five stars, not none.
    const int stars[] = {5, 1, 1, 2, 2, 3, 3, 4, 5, 5, 5};
    for (int combo = 0; combo <= 10; ++combo) EXPECT_EQ(ScoreRules::scoreStarCount(combo), stars[combo]) << combo;
}

TEST(ScoreRules, TenPercentBonusOnTheFinalScore) {
    EXPECT_FLOAT_EQ(ScoreRules::scoreWithBonus(1000), 1100);
    EXPECT_FLOAT_EQ(ScoreRules::scoreWithBonus(0), 0);
}

}  // namespace
