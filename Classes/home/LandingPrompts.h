#pragma once

#include <functional>

// The prompts the landing screen may run after a login: the like bubble once, the rate
// bubble once after a game was played, each by a one-in-three draw, and then the update box
// when the server allows it. A guest goes on to the friends' ranking when the prompts are
// done. No engine in here.
class LandingPrompts {
public:
    // What the store holds (0 when never written).
    struct Stored {
        int firstLaunch = 0;
        int likeShown = 0;
        int gamePlayedOnce = 0;
        int rateShown = 0;
    };
    enum class Prompt {
        UpdateStep,  // no bubble: on to the update step
        Like,        // the like bubble; the screen marks it shown
        Rate,        // the rate bubble; the screen marks it shown
    };
    // `oneInThree` draws; it is called only where a bubble could follow, so the run's random
    // draws stay as many as the bubbles that could have been.
    static Prompt next(const Stored& stored, const std::function<bool()>& oneInThree);

    enum class AfterPrompts { UpdatePrompt, Ranking, Stay };
    // The update step: the box when a newer version is out and the server allows popups,
    // else what follows the prompts.
    static AfterPrompts after(bool updateDue, bool popupAllowed, bool guest);
    // The prompts are done (a bubble or box closed): a guest goes on to the ranking.
    static AfterPrompts afterPromptsDone(bool guest);

    LandingPrompts() = delete;
};
