#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/PlayItems.h"

namespace {

struct Flags {
    bool values[kConsumableGoodsCount] = {};
    explicit Flags(const std::vector<int>& on = {}) {
        for (int tag : on) values[tag] = true;
    }
};

TEST(PlayItemsTest, EachFlagChangesItsOwnPartOfTheGame) {
    struct Case {
        std::vector<int> on;
        bool itemPieces, startSpecials, scoreBonus;
        int seconds;
    };
    const Case cases[] = {
        {{}, false, false, false, 60},
        {{kConsumableGoodsExtraTime}, false, false, false, 75},
        {{kConsumableGoodsStartSpecials}, false, true, false, 60},
        {{kConsumableGoodsScoreBonus}, false, false, true, 60},
        {{kConsumableGoodsMagicBomb}, true, false, false, 60},
        {{kConsumableGoodsClock}, true, false, false, 60},
        {{kConsumableGoodsColorSpread}, true, false, false, 60},
        // The continue and the two slots before it change nothing in play.
        {{kConsumableGoods0, kConsumableGoods1, kConsumableGoodsContinue}, false, false, false, 60},
    };
    for (const Case& c : cases) {
        Flags flags(c.on);
        const PlayItems items(flags.values);
        const std::string name = testing::PrintToString(c.on);
        EXPECT_EQ(items.makesItemPieces(), c.itemPieces) << name;
        EXPECT_EQ(items.placesStartSpecials(), c.startSpecials) << name;
        EXPECT_EQ(items.addsScoreBonusAtEnd(), c.scoreBonus) << name;
        EXPECT_EQ(items.gameSeconds(60), c.seconds) << name;
        for (int tag = 0; tag < kConsumableGoodsCount; ++tag) {
            EXPECT_EQ(items.isEnabled(tag), std::set<int>(c.on.begin(), c.on.end()).count(tag) > 0) << name << tag;
        }
    }
}

TEST(PlayItemsTest, NoFlagsAndTagsOutsideTheSlotsMeanNoItem) {
    const PlayItems none;
    EXPECT_FALSE(none.makesItemPieces());
    EXPECT_EQ(none.gameSeconds(60), 60);
    Flags all({0, 1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(kConsumableGoodsCount, 9);
    const PlayItems items(all.values);
    EXPECT_FALSE(items.isEnabled(-1));
    EXPECT_FALSE(items.isEnabled(kConsumableGoodsCount));
}

TEST(PlayItemsTest, AFlagSetDuringTheGameCountsAtOnce) {
    Flags flags;
    const PlayItems items(flags.values);
    EXPECT_FALSE(items.addsScoreBonusAtEnd());
    flags.values[kConsumableGoodsScoreBonus] = true;
    EXPECT_TRUE(items.addsScoreBonusAtEnd());
}

TEST(PlayItemsTest, AColourSpreadReachesAQuarterOfTheBoard) {
    const std::pair<int, int> cases[] = {{7, 12}, {6, 9}, {4, 4}, {1, 0}};
    for (const auto& [n, reach] : cases) EXPECT_EQ(PlayItems::colourSpreadReach(n), reach) << n;
}

struct Placed {
    int size, row, column;
    bool operator==(const Placed& o) const { return size == o.size && row == o.row && column == o.column; }
};

// Runs the start specials over scripted draws; returns the placements and the bounds asked.
std::vector<Placed> placeWith(const std::vector<int>& draws, std::set<std::pair<int, int>> specials,
                              std::vector<int>& bounds) {
    std::vector<Placed> placed;
    std::size_t next = 0;
    PlayItems::placeStartSpecials(
        7, [&](int row, int column) { return specials.count({row, column}) > 0; },
        [&](int bound) {
            bounds.push_back(bound);
            return draws.at(next++);
        },
        [&](int size, int row, int column) {
            placed.push_back({size, row, column});
            specials.insert({row, column});
        });
    EXPECT_EQ(next, draws.size());
    return placed;
}

TEST(PlayItemsTest, StartSpecialsDrawColumnRowThenSizeAndSkipASpecial) {
    struct Case {
        const char* name;
        std::vector<int> draws;
        std::set<std::pair<int, int>> specials;
        std::vector<Placed> placed;
        std::vector<int> bounds;
    };
    const Case cases[] = {
        {"three places", {1, 2, 0, 3, 4, 2, 6, 5, 1}, {}, {{4, 2, 1}, {6, 4, 3}, {5, 5, 6}}, {7, 7, 3, 7, 7, 3, 7, 7, 3}},
        // An attempt on a special draws no size and is not repeated.
        {"one on a special", {1, 2, 0, 3, 4, 6, 5, 2}, {{4, 3}}, {{4, 2, 1}, {6, 5, 6}}, {7, 7, 3, 7, 7, 7, 7, 3}},
        // The cell placed first is a special for the attempts after it.
        {"the same cell twice", {1, 2, 0, 1, 2, 0, 1, 0}, {}, {{4, 2, 1}, {4, 1, 0}}, {7, 7, 3, 7, 7, 7, 7, 3}},
        {"all on specials", {0, 0, 0, 0, 0, 0}, {{0, 0}}, {}, {7, 7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        std::vector<int> bounds;
        EXPECT_EQ(placeWith(c.draws, c.specials, bounds), c.placed) << c.name;
        EXPECT_EQ(bounds, c.bounds) << c.name;
    }
}

}  // namespace
