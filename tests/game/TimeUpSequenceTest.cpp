#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/TimeUpSequence.h"

namespace {

using Step = TimeUpSequence::BonusStep;
using Action = Step::Action;
constexpr int kCleared = 49;

TEST(TimeUpSequenceTest, TheFinalBonusListsTheSpecialsRowByRow) {
    const std::set<int> specials = {66, 3, 40, 12, 0};
    const auto tags = TimeUpSequence::finalBonusTags(7, [&](int tag) { return specials.count(tag) > 0; });
    EXPECT_EQ(tags, (std::vector<int>{0, 3, 12, 40, 66}));
    EXPECT_TRUE(TimeUpSequence::finalBonusTags(7, [](int) { return false; }).empty());
}

TEST(TimeUpSequenceTest, EachBonusStepFiresTheFirstStandingSpecialOrSkipsTheClearedOnes) {
    struct Case {
        std::vector<int> listed;
        Action action;
        int drop;
        int tag;
        float delay;
        bool stop;
    };
    const Case cases[] = {
        // Nothing left: the offer comes after the usual half second.
        {{}, Action::Finish, 0, -1, 0.5f, false},
        {{12, 40}, Action::Fire, 1, 12, 0.5f, false},
        // A special that fell carries its new cell.
        {{23}, Action::Fire, 1, 23, 0.5f, false},
        // An earlier blast cleared the first ones: they are skipped in one step.
        {{kCleared, kCleared, 40}, Action::Skip, 2, -1, 0.5f, false},
        // The last ones were cleared: the screen stops and waits a full second.
        {{kCleared}, Action::Finish, 1, -1, 1.0f, true},
        {{kCleared, kCleared}, Action::Finish, 2, -1, 1.0f, true},
        // Only the front counts: a cleared piece behind a standing one waits its turn.
        {{5, kCleared}, Action::Fire, 1, 5, 0.5f, false},
    };
    for (const Case& c : cases) {
        const Step step = TimeUpSequence::nextBonusStep(c.listed, kCleared);
        EXPECT_EQ(step.action, c.action) << testing::PrintToString(c.listed);
        EXPECT_EQ(step.dropFromFront, c.drop) << testing::PrintToString(c.listed);
        EXPECT_EQ(step.tag, c.tag) << testing::PrintToString(c.listed);
        EXPECT_FLOAT_EQ(step.delay, c.delay) << testing::PrintToString(c.listed);
        EXPECT_EQ(step.stopActions, c.stop) << testing::PrintToString(c.listed);
    }
}

TEST(TimeUpSequenceTest, TheOfferComesOncePerGame) {
    using After = TimeUpSequence::AfterBonus;
    EXPECT_EQ(TimeUpSequence::afterBonus(false, false), After::ShowOffer);
    EXPECT_EQ(TimeUpSequence::afterBonus(false, true), After::GameOver);
    EXPECT_EQ(TimeUpSequence::afterBonus(true, false), After::Nothing);
    EXPECT_EQ(TimeUpSequence::afterBonus(true, true), After::Nothing);
}

TEST(TimeUpSequenceTest, TheScoreItemAddsTenPercentAndTheEndScreenGetsWholePoints) {
    struct Case {
        float score;
        bool item;
        float final;
        int handedOver;
    };
    const Case cases[] = {
        {1000, true, 1100, 1100}, {1000, false, 1000, 1000}, {1995, true, 2194.5f, 2194},
        {0, true, 0, 0},          {7, true, 7.7f, 7},        {3e9f, false, 3e9f, 2147483647},
    };
    for (const Case& c : cases) {
        const float final = TimeUpSequence::finalScore(c.score, c.item);
        EXPECT_FLOAT_EQ(final, c.final) << c.score;
        EXPECT_EQ(TimeUpSequence::handedOverScore(final), c.handedOver) << c.score;
    }
}

}  // namespace
