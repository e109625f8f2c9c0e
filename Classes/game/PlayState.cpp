/*
 * Holds the numbers of one running game and leaves score and combo arithmetic to ScoreRules and
 * TimeUpSequence. Call start before play; comboUp then opens a window that comboTick wears down,
 * and comboBreak either drops the count or freezes it until that window ends.
 */
#include "game/PlayState.h"

#include "game/GameRandom.h"
#include "game/ScoreRules.h"
#include "game/TimeUpSequence.h"

void PlayState::start() {
    score_ = 0;
    combo_ = 0;
    comboWindow_ = 0;
    comboFrozen_ = false;
    hintCountdown_ = kHintSeconds;
    for (float& countdown : itemCountdowns_) countdown = drawItemCountdown();
}

float PlayState::drawItemCountdown() { return static_cast<float>(GameRandom::draw(2) + 3); }

float PlayState::itemCountdown(int tag) const { return isItemSlot(tag) ? itemCountdowns_[tag] : 0; }

float PlayState::addClear(int count, int kind) {
    score_ = ScoreRules::scoreAfterClear(score_, combo_, count, kind);
    return score_;
}

PlayState::ComboStep PlayState::comboUp() {
    if (comboFrozen_) return ComboStep::Frozen;
    combo_ += 1;
    comboWindow_ = ScoreRules::comboWindowAfterStep(combo_);
    hintCountdown_ = kHintSeconds;
    return combo_ == ScoreRules::kAmazingCombo ? ComboStep::AmazingMode : ComboStep::Counted;
}

void PlayState::comboBreak() {
    // A count of 7 falls to 0 at once. A count of 8 stays, and comboUp returns Frozen until
    // comboTick has run the window out.
    if (combo_ < ScoreRules::kAmazingCombo) {
        combo_ = 0;
    } else {
        comboFrozen_ = true;
    }
}

bool PlayState::comboTick() {
    comboWindow_ = ScoreRules::comboWindowAfterTick(comboWindow_);
    if (comboWindow_ >= 0) return false;
    comboFrozen_ = false;
    combo_ = 0;
    return true;
}

void PlayState::continueBought() {
    comboWindow_ = ScoreRules::comboWindowAfterStep(combo_);
    hintCountdown_ = kHintSeconds;
}

void PlayState::addScoreBonus() { score_ = TimeUpSequence::finalScore(score_, true); }

bool PlayState::hintTick() {
    hintCountdown_ -= 1;
    return hintCountdown_ < 0;
}

bool PlayState::itemTick(int tag) {
    if (!isItemSlot(tag)) return false;
    itemCountdowns_[tag] -= 1;
    // Due below 0, not at 0, so a draw of 3 fires on the fourth tick.
    if (itemCountdowns_[tag] >= 0) return false;
    itemCountdowns_[tag] = drawItemCountdown();
    return true;
}
