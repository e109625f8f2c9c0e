#pragma once

#include <cstddef>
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

    // A BUY press on a record the player owns `owned` units of: the box to show when the
    // balance is short, else the purchase request's item id, new quantity and totals.
    struct PurchaseAsk {
        enum class Outcome { Ok, NoCoins, NoGems };
        Outcome outcome = Outcome::Ok;
        std::string cgdId;
        int quantity = 0;
        Totals after;
    };
    static PurchaseAsk purchaseAsk(const engine::Dictionary* record, long coins, long gems, int owned);
    // The totals once the server accepted the purchase: the price comes off the balance held
    // then, which the request's totals do not replace.
    static Totals debitAfterAccepted(const Price& price, long coins, long gems);

    // PLAY with `hearts` hearts: without one the heart shop opens, else the request sends
    // the hearts left.
    struct PlayAsk {
        bool needsHearts = false;
        std::string heartText;
    };
    static PlayAsk playAsk(int hearts);

    // Whether the list shows the record at `index`: the first play shows only the free item's
    // place, and a record without an item id 1 to 9 is dropped.
    enum class RecordShown { Shown, Hidden, Dropped };
    static RecordShown recordShown(const engine::Dictionary* record, std::size_t index, bool tutorial,
                                   std::size_t guideIndex);

    // "{" then "id:spare," for every record, in order, whose item is chosen, the last comma
    // dropped, then "}": "{4:2,7:0}", or "{}" with none chosen. `spare` is per tag.
    static std::string playItemList(const engine::Array* records, const bool* chosen, const int* spare);
};
