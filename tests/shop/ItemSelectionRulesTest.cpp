/*
 * Runs the static functions of ItemSelectionRules and ItemGuideScript over tables of inputs and
 * expected results, with no screen and no server. The item helpers build the records in the shape
 * the rules read: an id, a coin price and a gem price. Tests on the fixture may use autoreleased
 * objects freely; the guide test makes none and so does without it. The loops check with EXPECT
 * and print the inputs or a trace name, so a failing case names itself and the others still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "shop/ItemGuideScript.h"
#include "shop/ItemSelectionRules.h"

using engine::Dictionary;

namespace {

// The records are autoreleased; the pool is drained after each test.
class ItemSelectionRulesTest : public ::testing::Test {
protected:
    // A record made in one test must not be kept for another, say in a static table: nobody
    // retains it, so the drain frees it.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

// The id is taken as a Ref, so that a test can also pass an Integer or nothing at all. The key is
// cgdid in lower case, unlike the cgdId of the server's JSON.
Dictionary* item(engine::Ref* id, long gold = 0, long gem = 0) {
    Dictionary* record = Dictionary::create();
    // A null id leaves the key out, which gives a record without an id.
    if (id) record->setObject(id, "cgdid");
    record->setObject(engine::Integer::create(gold), "gold");
    record->setObject(engine::Integer::create(gem), "gem");
    return record;
}

// A string literal selects this overload and a typed Ref pointer the one above. A bare nullptr
// would fit both and not compile.
Dictionary* item(const char* id, long gold = 0, long gem = 0) { return item(engine::String::create(id), gold, gem); }

// 999 and 1000 lie on either side of the first separator. 1005 and 2000070 check that groups after
// the first keep their zeros: 2,000,070 and not 2,0,70.
TEST_F(ItemSelectionRulesTest, PricesReadWithThousandsSeparators) {
    struct Case {
        long price;
        const char* text;
    } cases[] = {{0, "x 0"},           {999, "x 999"},          {1000, "x 1,000"},
                 {1005, "x 1,005"},    {999999, "x 999,999"},   {1000000, "x 1,000,000"},
                 {1234567, "x 1,234,567"}, {2000070, "x 2,000,070"}};
    for (const Case& c : cases) EXPECT_EQ(ItemSelectionRules::priceText(c.price), c.text) << c.price;
}

// The coin price decides alone: 300 coins with 3 gems costs coins, and the gem price is ignored.
// With both at zero the price is 0 gems, not 0 coins.
TEST_F(ItemSelectionRulesTest, AnItemCostsCoinsUnlessItsCoinPriceIsZero) {
    struct Case {
        long gold, gem;
        bool inCoins;
        long amount;
    } cases[] = {{300, 0, true, 300}, {0, 3, false, 3}, {300, 3, true, 300}, {0, 0, false, 0}};
    for (const Case& c : cases) {
        ItemSelectionRules::Price price = ItemSelectionRules::priceOf(item("7", c.gold, c.gem));
        EXPECT_EQ(price.inCoins, c.inCoins) << c.gold << " " << c.gem;
        EXPECT_EQ(price.amount, c.amount) << c.gold << " " << c.gem;
    }
}

// The price leaves one total and the other is carried over: 1000 coins less 300 gives 700, with
// the 20 gems untouched. Having exactly the price is enough and leaves 0. The other currency never
// helps: 299 coins with 500 gems cannot pay 300 coins.
TEST_F(ItemSelectionRulesTest, APurchaseNeedsTheWholePriceInItsCurrency) {
    struct Case {
        const char* name;
        ItemSelectionRules::Price price;
        long coins, gems;
        bool affordable;
        long gold, gem;
    } cases[] = {
        {"coins to spare", {true, 300}, 1000, 20, true, 700, 20},
        {"exactly the coins", {true, 300}, 300, 20, true, 0, 20},
        {"one coin short", {true, 300}, 299, 500, false, 0, 0},
        {"gems to spare", {false, 3}, 10, 20, true, 10, 17},
        {"exactly the gems", {false, 3}, 10, 3, true, 10, 0},
        {"one gem short", {false, 3}, 5000, 2, false, 0, 0},
        {"free, with nothing", {false, 0}, 0, 0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ItemSelectionRules::Totals after;
        EXPECT_EQ(ItemSelectionRules::totalsAfterPurchase(c.price, c.coins, c.gems, after), c.affordable);
        // In the refused cases the expected totals are fillers, so what a refusal leaves in the
        // totals is not checked.
        if (!c.affordable) continue;
        EXPECT_EQ(after.gold, c.gold);
        EXPECT_EQ(after.gem, c.gem);
    }
}

// The tag is the id less one, so "7" gives 6. The text must be exactly one digit from 1 to 9: "07"
// and "10" are refused, and so is an Integer 7, because the id has to be a String.
TEST_F(ItemSelectionRulesTest, OnlyTheIdsOneToNineNameAnItem) {
    struct Case {
        engine::Ref* id;
        bool valid;
        int tag;
    } cases[] = {
        {engine::String::create("1"), true, 0},  {engine::String::create("7"), true, 6},
        {engine::String::create("9"), true, 8},  {engine::String::create("0"), false, 0},
        {engine::String::create("10"), false, 0}, {engine::String::create("-1"), false, 0},
        {engine::String::create("07"), false, 0}, {engine::String::create(""), false, 0},
        {engine::String::create("x"), false, 0},  {engine::Integer::create(7), false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        ConsumableGoodsTag tag{};
        // The cast gives null both for an Integer and for a missing id, so the trace below tests
        // the id itself to tell the two apart.
        auto* text = dynamic_cast<engine::String*>(c.id);
        SCOPED_TRACE(text ? "\"" + text->getString() + "\"" : c.id ? "an integer" : "no id");
        EXPECT_EQ(ItemSelectionRules::itemTagOf(item(c.id), tag), c.valid);
        // The tag is compared for valid ids only: the 0 in the refused rows is a filler, and it is
        // also the real tag of id "1".
        if (c.valid) {
            EXPECT_EQ(tag, c.tag);
        }
    }
    // A missing record is refused like a bad id.
    ConsumableGoodsTag tag{};
    EXPECT_FALSE(ItemSelectionRules::itemTagOf(nullptr, tag));
}

// Both arrays are indexed by id less one, while the output follows the records. With 4, 7 and 8
// chosen and the list running 8, 4, 7, 5, the text is {8:3,4:0,7:1}; each number after the colon
// is that item's entry in spare. A chosen item with 0 spare is still named.
TEST_F(ItemSelectionRulesTest, ThePlayItemListNamesTheChosenItemsInTheListsOrder) {
    engine::Array* records = engine::Array::create();
    for (const char* id : {"8", "4", "7", "5"}) records->addObject(item(id));
    struct Case {
        const char* name;
        bool chosen[kConsumableGoodsCount];
        const char* text;
    } cases[] = {
        {"nothing chosen", {}, "{}"},
        {"one", {false, false, false, false, false, false, true}, "{7:1}"},
        {"by the list, not by id", {false, false, false, true, false, false, true, true}, "{8:3,4:0,7:1}"},
        {"a chosen item not listed", {true}, "{}"},
    };
    // Item 5 has 2 spare but is never chosen, and item 1 has 5 spare but is not in the list, so
    // neither may appear.
    const int spare[kConsumableGoodsCount] = {5, 0, 0, 0, 2, 0, 1, 3, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemSelectionRules::playItemList(records, c.chosen, spare), c.text);
    }
    const bool none[kConsumableGoodsCount] = {};
    // A null list gives the same empty braces as a list with nothing chosen.
    EXPECT_EQ(ItemSelectionRules::playItemList(nullptr, none, spare), "{}");
}

// Stages 1 and 2 are where the guide steps in, and there the done flag picks the answer. For
// stages outside them, such as 0, 3 or -1, the tables expect the plain answer: the next text, or
// an ordinary buy or choice.
TEST(ItemGuideScriptTest, NextBuyAndChooseActByStageAndDoneFlag) {
    using G = ItemGuideScript;
    struct NextCase {
        int stage;
        bool done;
        G::Next next;
    } nexts[] = {{0, false, G::Next::ShowNextText}, {0, true, G::Next::ShowNextText},
                 {1, false, G::Next::PointAtBuy},   {1, true, G::Next::ShowChooseText},
                 {2, false, G::Next::PointAtItem},  {2, true, G::Next::PointAtPlay},
                 {3, false, G::Next::ShowNextText}, {-1, true, G::Next::ShowNextText}};
    for (const NextCase& c : nexts) EXPECT_EQ(G::onNext(c.stage, c.done), c.next) << c.stage << " " << c.done;

    // The row matters at stage 1: row 0 gives the free item and row 1 is ignored. At stage 2 a buy
    // brings the choose text again until the stage is done, and then does nothing.
    struct BuyCase {
        int stage;
        bool done;
        int row;
        G::Buy buy;
    } buys[] = {{1, false, 0, G::Buy::GiveFreeItem},   {1, false, 1, G::Buy::IgnoreOtherRow},
                {2, false, 0, G::Buy::ShowChooseAgain}, {2, true, 0, G::Buy::Ignore},
                {0, false, 0, G::Buy::Ordinary},       {3, true, 2, G::Buy::Ordinary}};
    for (const BuyCase& c : buys) EXPECT_EQ(G::onBuy(c.stage, c.done, c.row), c.buy) << c.stage << " " << c.row;

    // Choosing counts once, at stage 2 before it is done. At stage 1 it is ignored even when the
    // buy is done.
    struct ChooseCase {
        int stage;
        bool done;
        G::Choose choose;
    } chooses[] = {{1, false, G::Choose::Ignore},
                   {1, true, G::Choose::Ignore},
                   {2, false, G::Choose::ChooseAndPointAtPlay},
                   {2, true, G::Choose::Ignore},
                   {0, false, G::Choose::Ordinary}};
    for (const ChooseCase& c : chooses) EXPECT_EQ(G::onChoose(c.stage, c.done), c.choose) << c.stage;
}

}  // namespace
