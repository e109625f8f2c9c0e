#pragma once

// The index of a consumable item in the profile's use flags and owned counts; the
// server's item id ("cgdid") is the index plus 1.
enum ConsumableGoodsTag {
    kConsumableGoods0 = 0,
    kConsumableGoods1 = 1,
    kConsumableGoodsContinue = 2,
    kConsumableGoodsStartSpecials = 3,
    kConsumableGoodsScoreBonus = 4,
    kConsumableGoodsExtraTime = 5,
    kConsumableGoodsMagicBomb = 6,
    kConsumableGoodsClock = 7,
    kConsumableGoodsColorSpread = 8,
    kConsumableGoodsCount = 9,
};
