#include <gtest/gtest.h>

#include "core/StatusFrameRules.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

TEST(StatusFrameRulesTest, HeartPlateTexts) {
    struct Case {
        int hearts;
        long elapsed;
        const char* text;
    };
    // Below five hearts the plate counts down the rest of a 900-second period: 1000 elapsed is 100
    // into the second period, leaving 800 seconds, 13:20. From five on it shows the surplus, so 12
    // gives +7.
    const Case cases[] = {
        {4, 0, "15:00"},   {4, 1, "14:59"},  {4, 100, "13:20"}, {4, 898, "00:02"}, {4, 899, "00:01"},
        {3, 900, "15:00"}, {0, 1000, "13:20"}, {5, 100, "+0"},  {6, 100, "+1"},    {12, 0, "+7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatusFrameRules::heartPlateText(c.hearts, c.elapsed), c.text) << c.hearts << " " << c.elapsed;
    EXPECT_EQ(StatusFrameRules::timeToNextHeart(899), "00:01");
}

TEST(StatusFrameRulesTest, TheTwoMascotsCarryThePlayersId) {
    engine::Array* friends = engine::Array::create();
    StatusFrameRules::appendMascotRecords(friends, "10001");
    ASSERT_EQ(friends->count(), 2u);
    struct Expected {
        const char* fbid;
        const char* name;
        long long score;
        long long rank;
    };
    const Expected expected[] = {{"I_AM_VOZID", "Vozid", 200, 2}, {"I_AM_ZIZO", "Zizo", 100, 3}};
    for (std::size_t i = 0; i < 2; ++i) {
        auto* record = friends->objectAtIndexAs<engine::Dictionary>(i);
        // Nine matches the keys read below, so an added key fails here.
        EXPECT_EQ(record->count(), 9u);
        EXPECT_EQ(record->valueForKey("id"), "10001");
        EXPECT_EQ(record->valueForKey("fbid"), expected[i].fbid);
        EXPECT_EQ(record->valueForKey("name"), expected[i].name);
        EXPECT_EQ(record->valueForKey("image"), "");
        EXPECT_EQ(record->objectForKeyAs<engine::Integer>("score")->getValue(), expected[i].score);
        EXPECT_EQ(record->objectForKeyAs<engine::Integer>("highscore")->getValue(), expected[i].score);
        EXPECT_EQ(record->objectForKeyAs<engine::Integer>("level")->getValue(), 1);
        EXPECT_EQ(record->objectForKeyAs<engine::Integer>("rank")->getValue(), expected[i].rank);
        EXPECT_EQ(record->objectForKeyAs<engine::Integer>("msgstatus")->getValue(), 1);
    }
    engine::AutoreleasePool::shared().drain();
}

TEST(StatusFrameRulesTest, KindsOutsideTheTableHaveNoValues) {
    StatusFrameRules::PushFromValues values{static_cast<PushFromLayer>(9), static_cast<MessageBoxLayerPushFromLayer>(9),
                                            static_cast<BuyHeartLayerPushFromLayer>(9)};
    EXPECT_FALSE(StatusFrameRules::pushFromValues(-1, values));
    EXPECT_FALSE(StatusFrameRules::pushFromValues(6, values));
    EXPECT_EQ(values.shop, 9);
    EXPECT_TRUE(StatusFrameRules::pushFromValues(2, values));
    EXPECT_EQ(values.heartShop, 2);
}

}  // namespace
