#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/ProductPriceAsks.h"
#include "shop/ShopNavigation.h"
#include "shop/ShopRules.h"

namespace {

// The amount gets separators but the price text is taken as it comes. A null price drops the dash
// as well, giving "X 55", while an empty one keeps it: "X 55 - ".
TEST(ShopRulesTest, PackTexts) {
    struct Case {
        long amount;
        const char* price;
        const char* text;
    };
    const Case cases[] = {{999, "¥120", "X 999 - ¥120"},       {1000, "¥120", "X 1,000 - ¥120"},
                          {1005, "$0.99", "X 1,005 - $0.99"},  {1000000, "¥9,800", "X 1,000,000 - ¥9,800"},
                          {55, nullptr, "X 55"},                {55, "", "X 55 - "}};
    for (const Case& c : cases) EXPECT_EQ(ShopRules::packText(c.amount, c.price), c.text);
    // A pack is listed from an amount of 1 upwards; zero and negative amounts are not. For hearts
    // the line runs between 4 and 5.
    EXPECT_FALSE(ShopRules::listsPack(0));
    EXPECT_FALSE(ShopRules::listsPack(-3));
    EXPECT_TRUE(ShopRules::listsPack(1));
    EXPECT_FALSE(ShopRules::canBuyHearts(4));
    EXPECT_TRUE(ShopRules::canBuyHearts(5));
}

// The numbers are cast to the enums, so reordering an enum's values shows up here. The enum type
// selects the overload, and the same number can differ between them: 3 leads to the item selection
// from one shop and to the friends ranking from the heart shop. Unknown values such as 99 and -1
// fall back to the friends ranking.
TEST(ShopRulesTest, BackTargets) {
    using Target = ShopNavigation::Target;
    const std::pair<int, Target> shops[] = {{0, Target::FriendsRanking}, {1, Target::FriendsRanking},
                                            {2, Target::HeartShop},      {3, Target::ItemSelection},
                                            {4, Target::FriendsRanking}, {5, Target::FriendsRanking},
                                            {6, Target::PopScene},       {7, Target::WorldRanking},
                                            {99, Target::FriendsRanking}};
    for (const auto& [value, target] : shops) {
        EXPECT_EQ(ShopNavigation::backTargetOf(static_cast<PushFromLayer>(value)), target) << value;
    }
    const std::pair<int, Target> heartShop[] = {{0, Target::FriendsRanking}, {1, Target::ItemSelection},
                                                {2, Target::FriendsRanking}, {3, Target::FriendsRanking},
                                                {4, Target::WorldRanking},   {-1, Target::FriendsRanking}};
    for (const auto& [value, target] : heartShop) {
        EXPECT_EQ(ShopNavigation::backTargetOf(static_cast<BuyHeartLayerPushFromLayer>(value)), target) << value;
    }
}

// Answers carry only a length, so an ask is found by its number of products. The oldest ask of
// that length is taken, and older ones of other lengths are dropped.
TEST(ShopRulesTest, APriceListAnswersTheOldestAskOfItsLength) {
    ProductPriceAsks* asks = ProductPriceAsks::sharedAsks();
    asks->reset();
    const std::vector<std::string> gems = {"g1", "g2", "g3"};
    const std::vector<std::string> coins = {"c1", "c2"};
    std::vector<std::string> answered;
    EXPECT_FALSE(asks->lastAnswer(answered));

    asks->ask(gems);
    asks->ask(coins);
    asks->answered(2);  // the gem ask, never answered, is given up
    ASSERT_TRUE(asks->lastAnswer(answered));
    EXPECT_EQ(answered, coins);
    // No ask of three is left, and the coin answer from before must not linger: lastAnswer turns
    // false.
    asks->answered(3);
    EXPECT_FALSE(asks->lastAnswer(answered));

    // A list that fits no ask answers none and gives up nothing.
    asks->ask(gems);
    // The gem ask has to survive this, or the answer of three below would find nothing.
    asks->answered(5);
    EXPECT_FALSE(asks->lastAnswer(answered));
    asks->answered(3);
    ASSERT_TRUE(asks->lastAnswer(answered));
    EXPECT_EQ(answered, gems);

    // An empty ask is answered by an empty list.
    asks->ask({});
    asks->answered(0);
    // The return value tells an empty answer from no answer; the vector alone could not.
    ASSERT_TRUE(asks->lastAnswer(answered));
    EXPECT_TRUE(answered.empty());

    // Asks beyond the bound drop the oldest.
    for (std::size_t i = 0; i <= ProductPriceAsks::kMaxOutstanding; ++i) asks->ask(std::vector<std::string>(i + 1, "x"));
    asks->answered(1);
    EXPECT_FALSE(asks->lastAnswer(answered));
    asks->reset();
}

}  // namespace
