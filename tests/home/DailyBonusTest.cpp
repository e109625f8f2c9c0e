#include <gtest/gtest.h>

#include "core/DailyBonus.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "core/CoreTestSettings.h"
#include "core/UserInfo.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class DailyBonusTest : public testing_support::EngineFixture {};

// The answer's keys as the reader delivers them; null or a negative number leaves one out.
Dictionary* bonusAnswer(const char* day, int gold, int gem, const char* item) {
    Dictionary* answer = Dictionary::create();
    if (day) answer->setObject(String::create(day), "dbid");
    if (gold >= 0) answer->setObject(Integer::create(gold), "dbgold");
    if (gem >= 0) answer->setObject(Integer::create(gem), "dbgem");
    if (item) answer->setObject(String::create(item), "dbcgdid");
    return answer;
}

// Rewards are tried in the order coins, gems, item: 200 coins with 5 gems gives type 1 and 200,
// while 0 coins with 2 gems gives type 2 and 2. Without a positive one, type 2 and 9 stay from the
// previous bonus, but the day is still taken from the answer.
TEST_F(DailyBonusTest, TheFirstPositiveRewardCountsAndMissingKeysReadAsNone) {
    struct Case {
        const char* name;
        const char* day;
        int gold, gem;
        const char* item;
        int expectedDay, type, amount;
        bool fromAnswer;
    };
    // Its flag starts as true, so a false in the result proves that fromAnswer cleared it.
    const DailyBonus previous{4, DailyBonus::kRewardGems, 9, true};
    const Case cases[] = {
        {"coins first", "3", 200, 5, "7", 3, 1, 200, true},
        {"then gems", "2", 0, 2, "7", 2, 2, 2, true},
        {"then the item", "4", 0, 0, "7", 4, 3, 7, true},
        {"no reward keeps the last", "5", 0, 0, "0", 5, 2, 9, false},
        {"no keys at all", nullptr, -1, -1, nullptr, 0, 2, 9, false},
        {"a day without rewards", "6", -1, -1, nullptr, 6, 2, 9, false},
        {"day 0 is none", "0", 100, 0, "0", 0, 2, 9, false},
        {"not a number", "soon", 100, 0, "0", 0, 2, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DailyBonus bonus = DailyBonus::fromAnswer(bonusAnswer(c.day, c.gold, c.gem, c.item), previous);
        EXPECT_EQ(bonus.day, c.expectedDay);
        EXPECT_EQ(bonus.isDue(), c.expectedDay > 0);
        EXPECT_EQ(bonus.rewardType, c.type);
        EXPECT_EQ(bonus.amount, c.amount);
        EXPECT_EQ(bonus.rewardFromAnswer, c.fromAnswer);
    }
    EXPECT_FALSE(DailyBonus::fromAnswer(nullptr, DailyBonus()).isDue());
}

TEST_F(DailyBonusTest, OnlyARewardOfThisAnswerIsCreditedAndOnlyCoinsOrGems) {
    EXPECT_EQ((DailyBonus{1, DailyBonus::kRewardCoins, 100, true}.coinsGranted()), 100);
    EXPECT_EQ((DailyBonus{1, DailyBonus::kRewardCoins, 100, true}.gemsGranted()), 0);
    EXPECT_EQ((DailyBonus{2, DailyBonus::kRewardGems, 5, true}.gemsGranted()), 5);
    // Same day, type and amount as the line before; the false flag alone brings the grant down to
    // 0.
    EXPECT_EQ((DailyBonus{2, DailyBonus::kRewardGems, 5, false}.gemsGranted()), 0);
    EXPECT_EQ((DailyBonus{4, DailyBonus::kRewardItem, 7, true}.coinsGranted()), 0);
}

// The earned part is capped at 5 before it is added: server 4 with 6 earned gives 4 + 5 = 9, while
// 5 with 1 stays below the cap and gives 6.
TEST_F(DailyBonusTest, HeartsEarnedOnTheDeviceCountAtMostAFullSetOnTopOfTheServers) {
    core_testing::CoreTestSettings settings;
    struct Case {
        int server, earned, hearts;
    };
    const Case cases[] = {{2, 7, 7}, {5, 1, 6}, {0, 0, 0}, {3, 5, 8}, {4, 6, 9}};
    for (const Case& c : cases) {
        UserInfo::sharedInfo()->saveExtraTimeLife(c.earned);
        UserInfo::sharedInfo()->applyLoginAnswerHearts(c.server, 0, "");
        EXPECT_EQ(UserInfo::sharedInfo()->getLife(), c.hearts) << c.server << " + " << c.earned;
    }
}

}  // namespace
