#pragma once

class UserInfo;

// What a finished game earns, as the end-of-game screen reckons it before it uploads the
// new totals: experience by level and score, coins by score, at most one level per game
// with its gem reward, the count-ups that show the results, and the cached friends'
// ranking once the server has taken the new score. No engine scene in here.
class EndGameRewards {
public:
    static constexpr int kLevelUpGems = 2;
    static constexpr int kCountUpSteps = 50;

    // The level's base (L * 100 up to level 25, L * L * 4 above), raised by 1 % per full
    // 100000 points, at most 20 %. A level below 1 (no profile yet) earns nothing.
    static int experienceGain(int level, int score);
    // 50 coins, raised by 1 % per full 40000 points, at most 50 %; above a million points
    // multiplied by (score / 2000000 + 1).
    static int coinGain(int score);
    // The experience a level needs to pass: L * L * 100.
    static long long levelNeed(int level);

    struct Level {
        int level = 0;
        long experience = 0;
        bool levelledUp = false;
        int gemReward = 0;
    };
    // One level at most, even when the experience left would pass the next one too.
    static Level levelAfter(int level, long experience);

    // A label counting up to its total in kCountUpSteps steps of total / kCountUpSteps.
    struct CountUp {
        explicit CountUp(int target = 0) : total(target), step(target / kCountUpSteps) {}
        // One step; false once no steps are left, and the shown value is then the total.
        bool advance();
        bool finished() const { return stepsLeft == 0; }

        int total;
        int step;
        int stepsLeft = kCountUpSteps;
        int shown = 0;
    };

    // The profile's cached friends' ranking after an accepted upload of `score`: a new weekly
    // best drops the world ranking, moves into the player's first record and sorts the list
    // again, highest first; every record of the player then shows the profile's level. A
    // profile without a cached list is left alone.
    static void updateCachedRanking(UserInfo* profile, int score);

    EndGameRewards() = delete;
};
