#pragma once

#include <functional>
#include <vector>

// What happens between time-up and the end of a game, as decisions the play screen
// animates: the final bonus fires every special left on the board one by one, then the
// one continue offer of the game is shown, or the game ends; a bought continue adds its
// time, an ended game hands over its score. No engine in here.
class TimeUpSequence {
public:
    // The top bar's clock: the warning borders below this many seconds, the music below
    // kWarningMusicSeconds, time-up below 0.
    static constexpr float kWarningSeconds = 6.4f;
    static constexpr float kWarningMusicSeconds = 4.0f;
    // The caption's show: 0.2 s up, 0.2 s back, 1.3 s held, 0.25 s away.
    static constexpr float kCaptionSeconds = 0.2f + 0.2f + 1.3f + 0.25f;
    static constexpr float kBonusStepSeconds = 0.5f;
    // After the last specials turned out to be cleared already, the board settles longer.
    static constexpr float kAfterSkippedSeconds = 1.0f;
    static constexpr float kContinueSeconds = 16.0f;
    static constexpr float kLockSeconds = 1000;
    static constexpr double kScoreBonusRate = 0.1;

    // The cells (tags row * 10 + column) of the specials on an n by n board, row by row.
    static std::vector<int> finalBonusTags(int n, const std::function<bool(int tag)>& isSpecialAt);

    // One step of the final bonus over the pieces still listed, given by the tags they stand
    // on now (a piece already cleared carries `clearedTag`).
    struct BonusStep {
        enum class Action {
            // Fire the special on `tag` as a tap would, then take the next step after `delay`.
            Fire,
            // Pieces were cleared already; take the next step after `delay`.
            Skip,
            // The bonus is over: stop the screen's actions when `stopActions`, and after
            // `delay` decide what follows (afterBonus).
            Finish,
        };
        Action action;
        // How many pieces leave the front of the list.
        int dropFromFront = 0;
        int tag = -1;
        float delay = 0;
        bool stopActions = false;
    };
    static BonusStep nextBonusStep(const std::vector<int>& listedTags, int clearedTag);

    enum class AfterBonus {
        // The offer is up already: nothing to do.
        Nothing,
        // The game's offer was shown before: the game ends.
        GameOver,
        // The first time-up of the game: show the offer.
        ShowOffer,
    };
    static AfterBonus afterBonus(bool offerShowing, bool continuedBefore);

    // The final score with the +10 % item, in double precision and stored as a float.
    static float finalScore(float score, bool scoreBonusItem);
    // The end-of-game screen receives whole points, the fraction cut off.
    static int handedOverScore(float score);

    TimeUpSequence() = delete;
};
