#include <gtest/gtest.h>

#include "game/PlayFlow.h"

namespace {

enum class Phase { Playing, Finishing, ContinueBought };

PlayFlow flowIn(Phase phase) {
    PlayFlow flow;
    if (phase != Phase::Playing) flow.finish();
    if (phase == Phase::ContinueBought) flow.continueBought();
    return flow;
}

TEST(PlayFlowTest, TimeUpHoldsPlayUntilAContinueIsBought) {
    struct Case {
        Phase phase;
        bool offer;
        bool tutorial;
        bool finishing, restarts, opensWindow, reopens;
    };
    const Case cases[] = {
        {Phase::Playing, false, false, false, true, true, true},
        {Phase::Playing, true, false, false, false, true, false},
        {Phase::Playing, false, true, false, true, true, false},
        {Phase::Finishing, false, false, true, false, false, false},
        {Phase::Finishing, true, false, true, false, false, false},
        {Phase::ContinueBought, false, false, false, true, true, true},
        {Phase::ContinueBought, false, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        const PlayFlow flow = flowIn(c.phase);
        const auto name = testing::Message() << static_cast<int>(c.phase) << " offer=" << c.offer << " tutorial=" << c.tutorial;
        EXPECT_EQ(flow.isFinishing(), c.finishing) << name;
        EXPECT_EQ(flow.restartsTimersAfterAmazingMode(c.offer), c.restarts) << name;
        EXPECT_EQ(flow.opensComboWindowAfterLanding(), c.opensWindow) << name;
        EXPECT_EQ(flow.reopensAfterShuffle(c.offer, c.tutorial), c.reopens) << name;
    }
}

TEST(PlayFlowTest, TheTutorialAndTheOfferKeepTheirOwnGates) {
    EXPECT_TRUE(PlayFlow::amazingModeCallsBack(false));
    EXPECT_FALSE(PlayFlow::amazingModeCallsBack(true));
    EXPECT_TRUE(PlayFlow::locksForShuffle(false));
    EXPECT_FALSE(PlayFlow::locksForShuffle(true));
    EXPECT_TRUE(PlayFlow::playsComboSound(false));
    EXPECT_FALSE(PlayFlow::playsComboSound(true));
}

}  // namespace
