#pragma once

#include <string>

#include "core/ConsumableGoodsTag.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine

// The item selection's arithmetic on the server's item records ("cgdid", "gold", "gem",
// "quantity"), apart from the screen: what an item costs and how its price reads, whether
// the player can pay it and with what totals, which item a record names, and the item list
// a game starts with.
class ItemSelectionRules {
public:
    struct Price {
        bool inCoins = false;
        long amount = 0;
    };
    struct Totals {
        long gem = 0;
        long gold = 0;
    };

    // Coins when the record's "gold" is not 0, else "gem" gems.
    static Price priceOf(const engine::Dictionary* record);
    // "x 999", "x 1,000", "x 1,234,567".
    static std::string priceText(long price);
    // The totals once the price is paid; false when the balance of its currency is short.
    static bool totalsAfterPurchase(const Price& price, long coins, long gems, Totals& after);

    // The item's place in the profile's tables. False for a record whose "cgdid" is not one
    // of the texts "1" to "9": the tables have nine entries.
    static bool itemTagOf(const engine::Dictionary* record, ConsumableGoodsTag& tag);
    static int quantityOf(const engine::Dictionary* record);

    // "{" then "id:spare," for every record, in order, whose item is chosen, the last comma
    // dropped, then "}": "{4:2,7:0}", or "{}" with none chosen. `spare` is per tag.
    static std::string playItemList(const engine::Array* records, const bool* chosen, const int* spare);
};
