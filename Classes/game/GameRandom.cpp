/*
 * A seed set for testing is kept until cleared, and it changes the draws only from the next seed()
 * on.
 */
#include "game/GameRandom.h"

#include <cstdlib>

#include "engine/base/Clock.h"

std::optional<unsigned> GameRandom::testSeed_;

void GameRandom::seed() { std::srand(testSeed_ ? *testSeed_ : static_cast<unsigned>(engine::WallClock::now())); }

int GameRandom::draw(int bound) { return bound < 1 ? 0 : std::rand() % bound; }

void GameRandom::setSeedForTesting(unsigned seed) { testSeed_ = seed; }

void GameRandom::clearSeedForTesting() { testSeed_.reset(); }
