/*
 * Pins the numbers GameRandom::draw() gives after seed() to those of std::srand and std::rand() %
 * bound, with the wall clock held at a fixed time. A test seed takes the clock's place until it is
 * cleared. Teardown resets both the seed and the clock source, so neither carries over to the next
 * test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/base/Clock.h"
#include "game/GameRandom.h"

namespace {

class GameRandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        GameRandom::clearSeedForTesting();
        engine::WallClock::setSource(nullptr);
    }

    static std::vector<int> draws(int count, int bound) {
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(GameRandom::draw(bound));
        return values;
    }

    static std::vector<int> expected(unsigned seed, int count, int bound) {
        std::srand(seed);
        std::vector<int> values;
        for (int i = 0; i < count; ++i) values.push_back(std::rand() % bound);
        return values;
    }
};

TEST_F(GameRandomTest, SeedsWithTheCurrentTimeInSeconds) {
    engine::WallClock::setFixed(1718000000);
    GameRandom::seed();
    // Drawn before expected() is called, because that helper reseeds the shared std::rand state;
    // inside one EXPECT_EQ the order would be open.
    std::vector<int> drawn = draws(20, 5);
    EXPECT_EQ(drawn, expected(1718000000u, 20, 5));
}

TEST_F(GameRandomTest, TestSeedStandsInForTheTime) {
    engine::WallClock::setFixed(1718000000);
    GameRandom::setSeedForTesting(42);
    GameRandom::seed();
    std::vector<int> drawn = draws(20, 3);
    EXPECT_EQ(drawn, expected(42, 20, 3));
    GameRandom::clearSeedForTesting();
    GameRandom::seed();
    drawn = draws(20, 3);
    EXPECT_EQ(drawn, expected(1718000000u, 20, 3));
}

TEST_F(GameRandomTest, BoundBelowOneDrawsZero) {
    EXPECT_EQ(GameRandom::draw(0), 0);
    EXPECT_EQ(GameRandom::draw(-4), 0);
}

}  // namespace
