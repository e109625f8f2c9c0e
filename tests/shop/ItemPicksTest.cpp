#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Ref.h"
#include "engine/base/String.h"
#include "shop/ItemPicks.h"

namespace {

using Pick = ItemPicks::Pick;

TEST(ItemPicksTest, ATapChoosesASpareUnitOrGivesTheChosenOneBack) {
    struct Case {
        const char* name;
        int spare;
        bool chosen;
        Pick pick;
        int spareAfter;
    };
    const Case cases[] = {
        {"one spare", 1, false, Pick::Choose, 0},
        {"three spare", 3, false, Pick::Choose, 2},
        {"none spare", 0, false, Pick::Nothing, 0},
        {"chosen, none spare", 0, true, Pick::GiveBack, 1},
        {"chosen, two spare", 2, true, Pick::GiveBack, 3},
    };
    for (const Case& c : cases) {
        ItemPicks picks;
        picks.setSpare(kConsumableGoodsClock, c.spare);
        EXPECT_EQ(picks.onUseItem(kConsumableGoodsClock, c.chosen), c.pick) << c.name;
        EXPECT_EQ(picks.spare(kConsumableGoodsClock), c.spareAfter) << c.name;
        EXPECT_EQ(picks.spare(kConsumableGoodsMagicBomb), 0) << c.name;
    }
}

TEST(ItemPicksTest, OneMoreOwnedIsOneMoreSpareAndBreathesUnlessChosen) {
    ItemPicks picks;
    EXPECT_TRUE(picks.ownOneMore(kConsumableGoodsColorSpread, false));
    EXPECT_FALSE(picks.ownOneMore(kConsumableGoodsColorSpread, true));
    EXPECT_EQ(picks.spare(kConsumableGoodsColorSpread), 2);
    picks.reset();
    EXPECT_EQ(picks.spare(kConsumableGoodsColorSpread), 0);
}

TEST(ItemPicksTest, TagsOutsideTheItemsHoldNothing) {
    ItemPicks picks;
    for (int tag : {-1, static_cast<int>(kConsumableGoodsCount)}) {
        picks.setSpare(tag, 5);
        EXPECT_EQ(picks.spare(tag), 0) << tag;
        EXPECT_EQ(picks.onUseItem(tag, false), Pick::Nothing) << tag;
        EXPECT_EQ(picks.onUseItem(tag, true), Pick::Nothing) << tag;
    }
}

TEST(ItemPicksTest, ThePlayItemListCarriesWhatIsLeftOfEachChosenItem) {
    engine::Array* records = engine::Array::create();
    for (const char* id : {"8", "7"}) {
        engine::Dictionary* record = engine::Dictionary::create();
        record->setObject(engine::String::create(id), "cgdid");
        records->addObject(record);
    }
    ItemPicks picks;
    bool chosen[kConsumableGoodsCount] = {};
    picks.setSpare(kConsumableGoodsClock, 3);
    picks.setSpare(kConsumableGoodsMagicBomb, 1);
    EXPECT_EQ(picks.playItemList(records, chosen), "{}");
    chosen[kConsumableGoodsMagicBomb] = true;
    EXPECT_EQ(picks.onUseItem(kConsumableGoodsClock, false), Pick::Choose);
    chosen[kConsumableGoodsClock] = true;
    EXPECT_EQ(picks.playItemList(records, chosen), "{8:2,7:1}");
    engine::AutoreleasePool::shared().drain();
}

}  // namespace
