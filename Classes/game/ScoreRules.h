#pragma once

// The arithmetic of score and combo: what a clear is worth at a combo count, how long the
// combo waits for the next clear, and how many stars fly to the score.
class ScoreRules {
public:
    // The count at which amazing mode begins.
    static constexpr int kAmazingCombo = 8;

    // The weight of combo step i (1 for steps 1-3, 2 for 4-5, 3 for 6-7, 6 for 8, 2 after).
    static int comboWeight(int step);
    // The multiplier at combo count c: the sum of the weights of steps 1 to c.
    static int comboMultiplier(int combo);
    // The window after the step that made the count c: 3.0 s up to 7, then 0.18 s less per
    // step from 8 on, never below 1.5 s.
    static float comboWindowAfterStep(int combo);
    // One window tick of 0.1 s, taken in double precision.
    static float comboWindowAfterTick(float window);
    // The stars that fly to the score for a clear at combo count c.
    static int scoreStarCount(int combo);
    // The score after a clear of `count` pieces of `kind` (0 for a group or an item, 91 to 93
    // for a special) at combo count `combo`; other kinds add nothing.
    static float scoreAfterClear(float score, int combo, int count, int kind);
    // The final score with the +10 % item, in double precision.
    static float scoreWithBonus(float score);
};
