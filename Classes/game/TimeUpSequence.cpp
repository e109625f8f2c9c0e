/*
 * Decides the steps after time runs out: which specials still fire, what follows them and which
 * score is handed on. The caller keeps the tag list and applies the returned steps.
 */
#include "game/TimeUpSequence.h"

#include <climits>
#include <cstddef>

std::vector<int> TimeUpSequence::finalBonusTags(int n, const std::function<bool(int tag)>& isSpecialAt) {
    std::vector<int> tags;
    for (int row = 0; row < n; ++row) {
        for (int column = 0; column < n; ++column) {
            // Row 2, column 3 gives 23; tags stay distinct for n up to 10.
            const int tag = row * 10 + column;
            if (isSpecialAt(tag)) tags.push_back(tag);
        }
    }
    return tags;
}

TimeUpSequence::BonusStep TimeUpSequence::nextBonusStep(const std::vector<int>& listedTags, int clearedTag) {
    if (listedTags.empty()) return {BonusStep::Action::Finish, 0, -1, kBonusStepSeconds, false};
    if (listedTags.front() != clearedTag) return {BonusStep::Action::Fire, 1, listedTags.front(), kBonusStepSeconds, false};
    // Repeats of the cleared tag at the front are counted together: {12, 12, 30} after 12 gives
    // Skip with 2 dropped, {12} gives Finish.
    std::size_t cleared = 0;
    while (cleared < listedTags.size() && listedTags[cleared] == clearedTag) ++cleared;
    const int dropped = static_cast<int>(cleared);
    if (cleared == listedTags.size()) return {BonusStep::Action::Finish, dropped, -1, kAfterSkippedSeconds, true};
    return {BonusStep::Action::Skip, dropped, -1, kBonusStepSeconds, false};
}

TimeUpSequence::AfterBonus TimeUpSequence::afterBonus(bool offerShowing, bool continuedBefore) {
    if (offerShowing) return AfterBonus::Nothing;
    return continuedBefore ? AfterBonus::GameOver : AfterBonus::ShowOffer;
}

float TimeUpSequence::finalScore(float score, bool scoreBonusItem) {
    if (!scoreBonusItem) return score;
    return static_cast<float>(static_cast<double>(score) + static_cast<double>(score) * kScoreBonusRate);
}

int TimeUpSequence::handedOverScore(float score) {
    // A score beyond what an int holds would make the cut undefined; it stops at the limit.
    if (!(score > 0)) return 0;
    // INT_MAX rounds up to 2147483648 as a float, so >= keeps the cast below within range.
    if (score >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(score);
}
