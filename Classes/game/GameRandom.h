#pragma once

#include <optional>

// Every draw of a game (board fill, refills, specials and items placed during play, the
// shuffle, the colour spread) comes from the standard library's process-wide generator,
// rand(), so that one seed replays a whole game. The board and the play screen reseed it
// with the current time when they are made; a test fixes the seed instead.
class GameRandom {
public:
    // srand() with the test seed when one is set, else with the current time in seconds.
    static void seed();
    // rand() % bound; 0 for a bound below 1.
    static int draw(int bound);

    static void setSeedForTesting(unsigned seed);
    static void clearSeedForTesting();

private:
    static std::optional<unsigned> testSeed_;
};
