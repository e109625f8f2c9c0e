#pragma once

#include "core/ConsumableGoodsTag.h"

// The state one game keeps between its clears and timer ticks: the score, the combo and its
// window, the freeze that keeps an amazing combo alive past a failed sequence, the hint's
// count-down and the item pieces' count-downs. It decides; the play screen animates what it
// decided and owns the timers that drive it.
class PlayState {
public:
    static constexpr int kHintSeconds = 4;

    // What a combo step did.
    enum class ComboStep {
        Frozen,       // the combo is frozen: nothing changed
        Counted,      // the count went up by one
        AmazingMode,  // the count went up and reached the amazing combo
    };

    // A new game: no score, no combo, the hint's full count-down. Every item count-down is
    // drawn (3 or 4 seconds), one draw per item slot in order.
    void start();

    float score() const { return score_; }
    int combo() const { return combo_; }
    float comboWindow() const { return comboWindow_; }
    bool isComboFrozen() const { return comboFrozen_; }
    int hintCountdown() const { return hintCountdown_; }
    // The count-down of an item slot (a ConsumableGoodsTag); 0 for a tag outside them.
    float itemCountdown(int tag) const;

    // Adds a clear of `count` pieces of `kind` at the current combo; returns the new score.
    float addClear(int count, int kind);
    // One more clear in the combo: the window opens anew and the hint waits its full time.
    ComboStep comboUp();
    // The tutorial sets the count outright, so that its next clear reaches the amazing combo.
    void setCombo(int combo) { combo_ = combo; }
    // A failed sequence: the combo lapses below the amazing combo, else it freezes.
    void comboBreak();
    // One 0.1 s tick of the combo window; true when the window ran out, which ends the combo
    // and its freeze.
    bool comboTick();
    // One second of the hint's count-down; true when a hint is due. The count-down stays
    // below 0 until `hintShown`, so every later tick is due too.
    bool hintTick();
    void hintShown() { hintCountdown_ = kHintSeconds; }
    // Play resumes after a bought continue: the combo keeps its count and gets the window
    // that count opens, and the hint waits its full time.
    void continueBought();
    // The +10 % item on the final score.
    void addScoreBonus();
    // One second of an item slot's count-down; true when its piece is due, and then the
    // count-down is drawn anew.
    bool itemTick(int tag);

private:
    static float drawItemCountdown();
    static bool isItemSlot(int tag) { return tag >= 0 && tag < kConsumableGoodsCount; }

    float score_ = 0;
    int combo_ = 0;
    float comboWindow_ = 0;
    bool comboFrozen_ = false;
    int hintCountdown_ = kHintSeconds;
    float itemCountdowns_[kConsumableGoodsCount] = {};
};
