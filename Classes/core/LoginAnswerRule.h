#pragma once

namespace engine {
class Dictionary;
}

// How a successful login answer fills the player profile. The landing, settings and ranking
// screens apply it alike; they differ only in the steps they leave out, and each marks the
// profile filled itself, since what it does around that differs.
class LoginAnswerRule {
public:
    struct Steps {
        // "highscore" and "score".
        bool scores = true;
        // "countdown".
        bool weeklyCountDown = true;
    };

    // "version" into the profile; true when "popup" allows the update prompt.
    static bool readVersionAndPopup(engine::Dictionary* answer);
    // Experience, scores, level, user id, coins, gems, then the first clock offset, the hearts
    // and the heart timer's correction by the server time, and the weekly count-down. A key
    // the answer lacks reads as 0 or "".
    static void applyToProfile(engine::Dictionary* answer, const Steps& steps);
    static void applyToProfile(engine::Dictionary* answer) { applyToProfile(answer, Steps()); }
};
