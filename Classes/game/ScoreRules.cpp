/*
 * Computes score and combo values from its arguments alone, without any stored state. Step weights
 * add up to a multiplier, and scoreAfterClear turns that into points.
 */
#include "game/ScoreRules.h"

#include <algorithm>

#include "game/BoardCells.h"

int ScoreRules::comboWeight(int step) {
    if (step <= 0) return 0;
    if (step <= 3) return 1;
    if (step <= 5) return 2;
    if (step <= 7) return 3;
    if (step == 8) return 6;
    return 2;
}

// Count 8 gives 3 * 1 + 2 * 2 + 2 * 3 + 6 = 19; count 0 gives 0, so a clear without a combo adds
// nothing.
int ScoreRules::comboMultiplier(int combo) {
    int sum = 0;
    for (int step = 1; step <= combo; ++step) sum += comboWeight(step);
    return sum;
}

float ScoreRules::comboWindowAfterStep(int combo) {
    if (combo <= 7) return 3.0f;
    // Count 10 gets 2.64 s; the floor of 1.5 s takes hold from count 17.
    return static_cast<float>(std::max(1.5, 3.0 - (combo - 8) * 0.18));
}

float ScoreRules::comboWindowAfterTick(float window) { return static_cast<float>(static_cast<double>(window) - 0.1); }

int ScoreRules::scoreStarCount(int combo) {
    switch (combo) {
        case 1:
        case 2:
            return 1;
        case 3:
        case 4:
            return 2;
        case 5:
        case 6:
            return 3;
        case 7:
            return 4;
        default:
            return 5;
    }
}

float ScoreRules::scoreAfterClear(float score, int combo, int count, int kind) {
    if (kind != 0 && !PieceType::isSpecial(kind)) return score;
    const int base = comboMultiplier(combo) * 50;
    // Three pieces at count 4: 250 * 1.3 * 3 = 975 points.
    const double gain = base * (static_cast<double>(static_cast<float>(count)) * 0.1 + 1) * count;
    return static_cast<float>(static_cast<double>(score) + gain);
}

float ScoreRules::scoreWithBonus(float score) {
    return static_cast<float>(static_cast<double>(score) + static_cast<double>(score) * 0.1);
}
