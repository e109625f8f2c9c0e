#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "game/EndGameRewards.h"
#include "support/EngineFixture.h"

namespace {

TEST(EndGameRewardsTest, ExperienceFollowsTheLevelAndTheScore) {
    struct Case {
        int level;
        int score;
        int gain;
    };
    // Without a score the gains fit 100 * level * level divided by the level, or by 25 above level
    // 25: level 26 gives 67600 / 25 = 2704. Each full 100000 points add one percent, up to twenty:
    // 550000 at level 3 gives 300 * 1.05 = 315. Level 4634 is the last whose 100 * level * level
    // fits a 32-bit int.
    const Case cases[] = {
        {1, 0, 100},         {1, 99999, 100},      {1, 100000, 101},    {3, 550000, 315},
        {25, 0, 2500},       {25, 2000000, 3000},  {26, 0, 2704},       {30, 0, 3600},
        {30, 2500000, 4320}, {30, 99000000, 4320}, {10, 1999999, 1190}, {4634, 0, 85895824},
        // No profile yet: nothing to divide by, and nothing earned.
        {0, 5000, 0},        {-3, 5000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EndGameRewards::experienceGain(c.level, c.score), c.gain) << c.level << " " << c.score;
    }
}

TEST(EndGameRewardsTest, CoinsFollowTheScoreWithAMultiplierAboveAMillion) {
    struct Case {
        int score;
        int gain;
    };
    const Case cases[] = {
        {0, 50},       {39999, 50},    {40000, 50},     {80000, 51},      {1000000, 62},
        {1000001, 93}, {1200000, 104}, {2000000, 150}, {2500000, 168}, {2147483647, 80605},
        // Where the quotient's rounding to single precision before the 1 is added decides the
        // coin: rounding after the addition gives one more or one less here.
        {1047619, 95}, {1111111, 98},   {2320000, 161}, {2720000, 177}, {6560000, 320},
    };
    for (const Case& c : cases) EXPECT_EQ(EndGameRewards::coinGain(c.score), c.gain) << c.score;
}

TEST(EndGameRewardsTest, AtMostOneLevelIsGainedPerGame) {
    struct Case {
        int level;
        long experience;
        int newLevel;
        long left;
        bool up;
        int gems;
    };
    // A level costs 100 * level * level, so level 3 needs 900: at 899 nothing happens, at exactly
    // 900 the level rises with nothing left, and 1150 leaves 250. Each level gained pays 2 gems.
    const Case cases[] = {
        {3, 850 + 300, 4, 250, true, 2},
        {3, 899, 3, 899, false, 0},
        {3, 900, 4, 0, true, 2},
        // Far more than the next level needs: still one level.
        {1, 100000, 2, 99900, true, 2},
        {30, 89999, 30, 89999, false, 0},
    };
    for (const Case& c : cases) {
        const EndGameRewards::Level after = EndGameRewards::levelAfter(c.level, c.experience);
        EXPECT_EQ(after.level, c.newLevel) << c.level << " " << c.experience;
        EXPECT_EQ(after.experience, c.left) << c.level << " " << c.experience;
        EXPECT_EQ(after.levelledUp, c.up) << c.level << " " << c.experience;
        EXPECT_EQ(after.gemReward, c.gems) << c.level << " " << c.experience;
    }
}

// The step is the total divided by 50 and rounded down, 1234 / 50 = 24. After 49 steps the label
// reads 1176, and the last step jumps by 58 to the exact total. A further call changes nothing and
// returns false.
TEST(EndGameRewardsTest, ACountUpTakesFiftyStepsAndEndsOnTheExactTotal) {
    EndGameRewards::CountUp up(1234);
    EXPECT_EQ(up.step, 24);
    int steps = 0;
    std::vector<int> shown;
    bool more = true;
    while (more) {
        more = up.advance();
        shown.push_back(up.shown);
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(shown[0], 24);
    EXPECT_EQ(shown[48], 24 * 49);
    EXPECT_EQ(shown.back(), 1234);
    EXPECT_FALSE(up.advance());
    EXPECT_EQ(up.shown, 1234);

    EndGameRewards::CountUp small(30);
    // Totals below 50 round down to a step of 0, so the label stays at 0 for 49 calls and shows
    // the whole total on the last.
    EXPECT_EQ(small.step, 0);
    for (int i = 0; i < 49; ++i) small.advance();
    EXPECT_EQ(small.shown, 0);
    small.advance();
    EXPECT_EQ(small.shown, 30);
}

// On the engine, whose passes drain the records the test makes.
class CachedRankingTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        UserInfo::resetForTesting();
        profile = UserInfo::sharedInfo();
        profile->setUserID("7");
        profile->setLevel(12);
    }
    void TearDown() override {
        UserInfo::resetForTesting();
        EngineFixture::TearDown();
    }

    // Each name is made of the id and the original score, and the update leaves it alone, so it
    // identifies a record after its score has changed. All records start on level 1, unlike the
    // player's 12, which makes a refreshed level visible.
    void cacheFriends(const std::vector<std::pair<std::string, int>>& records) {
        engine::Array* list = profile->initFriendListArray();
        for (const auto& [id, score] : records) {
            engine::Dictionary* record = engine::Dictionary::create();
            record->setObject(engine::String::create(id), "id");
            record->setObject(engine::String::create(id + "/" + std::to_string(score)), "name");
            record->setObject(engine::Integer::create(score), "score");
            record->setObject(engine::Integer::create(score), "highscore");
            record->setObject(engine::Integer::create(1), "level");
            list->addObject(record);
        }
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (engine::Ref* object : *profile->getFriendListArray()) {
            out.push_back(dynamic_cast<engine::Dictionary*>(object)->valueForKey("name"));
        }
        return out;
    }
    long long valueOf(std::size_t index, const char* key) const {
        auto* record = profile->getFriendListArray()->objectAtIndexAs<engine::Dictionary>(index);
        return record->objectForKeyAs<engine::Integer>(key)->getValue();
    }

    UserInfo* profile = nullptr;
};

// The score of 500 beats the weekly best of 100, so the record moves above the friend who also has
// 500 but stays below 900. The world ranking is created first to show that a new best discards it.
TEST_F(CachedRankingTest, ANewWeeklyBestMovesThePlayerUpPastLowerAndEqualScores) {
    cacheFriends({{"1", 900}, {"2", 500}, {"7", 100}, {"3", 400}, {"4", 400}});
    profile->setWeeklyHighestScore(100);
    profile->initWorldRankListArray();
    EndGameRewards::updateCachedRanking(profile, 500);
    // The player's record now reads 500; equal scores come out in reverse order.
    EXPECT_EQ(names(), (std::vector<std::string>{"1/900", "7/100", "2/500", "4/400", "3/400"}));
    EXPECT_EQ(valueOf(1, "score"), 500);
    EXPECT_EQ(valueOf(1, "highscore"), 500);
    EXPECT_EQ(valueOf(1, "level"), 12);
    EXPECT_EQ(profile->getWeeklyHighestScore(), 500);
    EXPECT_EQ(profile->getWorldRankListArray(), nullptr);
}

// 2000 is below the weekly best of 3000, so order, scores and the world ranking stay. The level is
// refreshed in both records with the player's id, not just the first.
TEST_F(CachedRankingTest, WithoutANewBestOnlyTheLevelsOfThePlayersRecordsChange) {
    // The two mascot records of a lonely player carry the player's id.
    cacheFriends({{"7", 3000}, {"7", 0}, {"1", 10}});
    profile->setWeeklyHighestScore(3000);
    profile->initWorldRankListArray();
    EndGameRewards::updateCachedRanking(profile, 2000);
    EXPECT_EQ(names(), (std::vector<std::string>{"7/3000", "7/0", "1/10"}));
    EXPECT_EQ(valueOf(0, "level"), 12);
    EXPECT_EQ(valueOf(1, "level"), 12);
    EXPECT_EQ(valueOf(2, "level"), 1);
    EXPECT_EQ(valueOf(0, "score"), 3000);
    EXPECT_NE(profile->getWorldRankListArray(), nullptr);
}

// The score of 60 beats the weekly best of 20 and passes the friend with 50, but the 9000 stored
// as highscore is higher and must survive. The player's second record keeps its 10 points.
TEST_F(CachedRankingTest, ANewBestGoesToTheFirstOfThePlayersRecordsAndKeepsAHigherBestEver) {
    cacheFriends({{"1", 50}, {"7", 20}, {"7", 10}});
    auto* first = profile->getFriendListArray()->objectAtIndexAs<engine::Dictionary>(1);
    first->setObject(engine::Integer::create(9000), "highscore");
    profile->setWeeklyHighestScore(20);
    EndGameRewards::updateCachedRanking(profile, 60);
    EXPECT_EQ(names(), (std::vector<std::string>{"7/20", "1/50", "7/10"}));
    EXPECT_EQ(valueOf(0, "score"), 60);
    EXPECT_EQ(valueOf(0, "highscore"), 9000);
    EXPECT_EQ(valueOf(2, "score"), 10);
}

// Many equal scores, negative ones and scores beyond an int's range: the order is the one
// placing each record in front of the first placed whose score is not higher.
TEST_F(CachedRankingTest, ALongListComesOutAsPlacingEachRecordInFrontOfTheFirstNotHigher) {
    std::vector<std::pair<std::string, int>> records;
    for (int i = 0; i < 600; ++i) records.emplace_back(std::to_string(100 + i), (i * 37) % 23 - 11);
    records.emplace_back("7", 0);
    cacheFriends(records);
    auto* wide = profile->getFriendListArray()->objectAtIndexAs<engine::Dictionary>(3);
    wide->setObject(engine::Integer::create(5000000000LL), "score");
    wide->setObject(engine::String::create("wide"), "name");
    std::vector<std::pair<long long, std::string>> placed;
    for (engine::Ref* object : *profile->getFriendListArray()) {
        auto* record = dynamic_cast<engine::Dictionary*>(object);
        const long long score = record->valueForKey("id") == std::string("7") ? 40
                                                                               : record->objectForKeyAs<engine::Integer>("score")->getValue();
        auto at = std::find_if(placed.begin(), placed.end(), [&](const auto& other) { return other.first <= score; });
        placed.insert(at, {score, record->valueForKey("name")});
    }
    profile->setWeeklyHighestScore(10);
    EndGameRewards::updateCachedRanking(profile, 40);
    std::vector<std::string> expected;
    for (const auto& record : placed) expected.push_back(record.second);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(names().front(), "wide");
}

// 500 would be a new weekly best, yet without a friend list even the stored best stays at 10.
TEST_F(CachedRankingTest, NoCachedListNoChange) {
    profile->setWeeklyHighestScore(10);
    EndGameRewards::updateCachedRanking(profile, 500);
    EXPECT_EQ(profile->getWeeklyHighestScore(), 10);
}

}  // namespace
