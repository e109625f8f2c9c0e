#include "home/LandingPrompts.h"

LandingPrompts::Prompt LandingPrompts::next(const Stored& stored, const std::function<bool()>& oneInThree) {
    // Before the first game has been launched there is nothing to like or rate yet.
    if (stored.firstLaunch == 0) return Prompt::UpdateStep;
    if (stored.likeShown == 0) return oneInThree() ? Prompt::Like : Prompt::UpdateStep;
    if (stored.gamePlayedOnce != 1 || stored.rateShown != 0) return Prompt::UpdateStep;
    return oneInThree() ? Prompt::Rate : Prompt::UpdateStep;
}

LandingPrompts::AfterPrompts LandingPrompts::after(bool updateDue, bool popupAllowed, bool guest) {
    if (updateDue && popupAllowed) return AfterPrompts::UpdatePrompt;
    return afterPromptsDone(guest);
}

LandingPrompts::AfterPrompts LandingPrompts::afterPromptsDone(bool guest) {
    return guest ? AfterPrompts::Ranking : AfterPrompts::Stay;
}
