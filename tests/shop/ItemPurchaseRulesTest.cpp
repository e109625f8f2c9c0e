#include <gtest/gtest.h>

#include <string>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "shop/ItemSelectionRules.h"

using engine::Dictionary;
using Outcome = ItemSelectionRules::PurchaseAsk::Outcome;
using Shown = ItemSelectionRules::RecordShown;

namespace {

// The records are autoreleased; the pool is drained after each test.
class ItemPurchaseRulesTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

Dictionary* record(const char* id, long gold, long gem) {
    Dictionary* item = Dictionary::create();
    if (id) item->setObject(engine::String::create(id), "cgdid");
    item->setObject(engine::Integer::create(gold), "gold");
    item->setObject(engine::Integer::create(gem), "gem");
    return item;
}

TEST_F(ItemPurchaseRulesTest, ABuyAsksForOneMoreUnitWithTheTotalsAfterItOrNamesTheShortCurrency) {
    struct Case {
        const char* name;
        long gold, gem, coins, gems;
        int owned;
        Outcome outcome;
        int quantity;
        long afterGold, afterGem;
    };
    const Case cases[] = {
        {"coins", 300, 0, 1000, 20, 2, Outcome::Ok, 3, 700, 20},
        {"the last coins", 300, 0, 300, 20, 0, Outcome::Ok, 1, 0, 20},
        {"one coin short", 300, 0, 299, 500, 0, Outcome::NoCoins, 0, 0, 0},
        {"gems", 0, 3, 10, 20, 5, Outcome::Ok, 6, 10, 17},
        {"one gem short", 0, 3, 5000, 2, 1, Outcome::NoGems, 0, 0, 0},
        // A coin price wins over a gem price: gems do not help.
        {"both prices", 300, 3, 100, 100, 0, Outcome::NoCoins, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const ItemSelectionRules::PurchaseAsk ask =
            ItemSelectionRules::purchaseAsk(record("7", c.gold, c.gem), c.coins, c.gems, c.owned);
        EXPECT_EQ(ask.outcome, c.outcome) << c.name;
        if (c.outcome != Outcome::Ok) continue;
        EXPECT_EQ(ask.cgdId, "7") << c.name;
        EXPECT_EQ(ask.quantity, c.quantity) << c.name;
        EXPECT_EQ(ask.after.gold, c.afterGold) << c.name;
        EXPECT_EQ(ask.after.gem, c.afterGem) << c.name;
    }
}

TEST_F(ItemPurchaseRulesTest, AnAcceptedPurchaseComesOffTheBalanceHeldThen) {
    struct Case {
        ItemSelectionRules::Price price;
        long coins, gems, gold, gem;
    };
    const Case cases[] = {
        {{true, 300}, 1000, 20, 700, 20},
        {{false, 3}, 1000, 20, 1000, 17},
        // The balance changed while the request ran: the price still comes off.
        {{true, 300}, 100, 20, -200, 20},
    };
    for (const Case& c : cases) {
        const ItemSelectionRules::Totals after = ItemSelectionRules::debitAfterAccepted(c.price, c.coins, c.gems);
        EXPECT_EQ(after.gold, c.gold) << c.coins;
        EXPECT_EQ(after.gem, c.gem) << c.coins;
    }
}

TEST_F(ItemPurchaseRulesTest, PlayNeedsAHeartAndSendsTheHeartsLeft) {
    struct Case {
        int hearts;
        bool needsHearts;
        const char* text;
    };
    const Case cases[] = {{-1, true, ""}, {0, true, ""}, {1, false, "0"}, {5, false, "4"}};
    for (const Case& c : cases) {
        const ItemSelectionRules::PlayAsk ask = ItemSelectionRules::playAsk(c.hearts);
        EXPECT_EQ(ask.needsHearts, c.needsHearts) << c.hearts;
        EXPECT_EQ(ask.heartText, c.text) << c.hearts;
    }
}

TEST_F(ItemPurchaseRulesTest, TheFirstPlayShowsOnlyTheFreeItemsPlaceAndBadIdsAreDropped) {
    constexpr std::size_t kGuide = 3;
    struct Case {
        const char* id;
        std::size_t index;
        bool tutorial;
        Shown shown;
    };
    const Case cases[] = {
        {"7", 0, false, Shown::Shown},  {"7", kGuide, false, Shown::Shown},
        {"0", 1, false, Shown::Dropped}, {nullptr, 1, false, Shown::Dropped},
        {"7", kGuide, true, Shown::Shown}, {"7", 0, true, Shown::Hidden},
        {"10", kGuide, true, Shown::Dropped}, {"10", 4, true, Shown::Hidden},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ItemSelectionRules::recordShown(record(c.id, 0, 1), c.index, c.tutorial, kGuide), c.shown)
            << (c.id ? c.id : "no id") << " at " << c.index << (c.tutorial ? " in the first play" : "");
    }
    EXPECT_EQ(ItemSelectionRules::recordShown(nullptr, 0, false, kGuide), Shown::Dropped);
}

}  // namespace
