#include "shop/ItemSelectionRules.h"

#include <cstdio>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

// A null record, a missing key and a value that is not an Integer all read as 0, so callers need
// no checks of their own.
long integerOf(const engine::Dictionary* record, const char* key) {
    auto* value = record ? record->objectForKeyAs<engine::Integer>(key) : nullptr;
    return value ? static_cast<long>(value->getValue()) : 0;
}

}  // namespace

ItemSelectionRules::Price ItemSelectionRules::priceOf(const engine::Dictionary* record) {
    long gold = integerOf(record, "gold");
    if (gold != 0) return Price{true, gold};
    return Price{false, integerOf(record, "gem")};
}

std::string ItemSelectionRules::priceText(long price) {
    char text[64];
    if (price < 1000) {
        std::snprintf(text, sizeof text, "x %ld", price);
    } else if (price < 1000000) {
        // The precision pads each lower group to three digits: 1050 splits into 1 and 50 and reads
        // "x 1,050".
        std::snprintf(text, sizeof text, "x %ld,%.3ld", price / 1000, price % 1000);
    } else {
        std::snprintf(text, sizeof text, "x %ld,%.3ld,%.3ld", price / 1000000, price % 1000000 / 1000, price % 1000);
    }
    return text;
}

bool ItemSelectionRules::totalsAfterPurchase(const Price& price, long coins, long gems, Totals& after) {
    long balance = price.inCoins ? coins : gems;
    // An exact balance is enough: 500 coins pay a price of 500 and leave 0. On false, after is
    // left untouched.
    if (balance < price.amount) return false;
    after.gold = price.inCoins ? coins - price.amount : coins;
    after.gem = price.inCoins ? gems : gems - price.amount;
    return true;
}

ItemSelectionRules::PurchaseAsk ItemSelectionRules::purchaseAsk(const engine::Dictionary* record, long coins,
                                                                 long gems, int owned) {
    PurchaseAsk ask;
    const Price price = priceOf(record);
    if (!totalsAfterPurchase(price, coins, gems, ask.after)) {
        ask.outcome = price.inCoins ? PurchaseAsk::Outcome::NoCoins : PurchaseAsk::Outcome::NoGems;
        return ask;
    }
    auto* id = record ? record->objectForKeyAs<engine::String>("cgdid") : nullptr;
    if (id) ask.cgdId = id->getString();
    ask.quantity = owned + 1;
    return ask;
}

ItemSelectionRules::Totals ItemSelectionRules::debitAfterAccepted(const Price& price, long coins, long gems) {
    Totals after;
    after.gold = price.inCoins ? coins - price.amount : coins;
    after.gem = price.inCoins ? gems : gems - price.amount;
    return after;
}

ItemSelectionRules::PlayAsk ItemSelectionRules::playAsk(int hearts) {
    PlayAsk ask;
    ask.needsHearts = hearts < 1;
    if (!ask.needsHearts) ask.heartText = std::to_string(hearts - 1);
    return ask;
}

ItemSelectionRules::RecordShown ItemSelectionRules::recordShown(const engine::Dictionary* record, std::size_t index,
                                                                bool tutorial, std::size_t guideIndex) {
    if (tutorial && index != guideIndex) return RecordShown::Hidden;
    ConsumableGoodsTag tag{};
    return itemTagOf(record, tag) ? RecordShown::Shown : RecordShown::Dropped;
}

bool ItemSelectionRules::itemTagOf(const engine::Dictionary* record, ConsumableGoodsTag& tag) {
    auto* id = record ? record->objectForKeyAs<engine::String>("cgdid") : nullptr;
    if (!id) return false;
    const std::string& text = id->getString();
    // The size test comes first so that text[0] exists. "7" becomes tag 6.
    if (text.size() != 1 || text[0] < '1' || text[0] > '9') return false;
    tag = static_cast<ConsumableGoodsTag>(text[0] - '1');
    return true;
}

int ItemSelectionRules::quantityOf(const engine::Dictionary* record) {
    return static_cast<int>(integerOf(record, "quantity"));
}

std::string ItemSelectionRules::playItemList(const engine::Array* records, const bool* chosen, const int* spare) {
    std::string text = "{";
    if (records) {
        for (engine::Ref* entry : *records) {
            auto* record = dynamic_cast<engine::Dictionary*>(entry);
            ConsumableGoodsTag tag{};
            // A failed cast gives a null record, which itemTagOf refuses, so chosen is indexed
            // only with a valid tag.
            if (!itemTagOf(record, tag) || !chosen[tag]) continue;
            const std::string& id = record->objectForKeyAs<engine::String>("cgdid")->getString();
            text += id + ":" + std::to_string(spare[tag]) + ",";
        }
    }
    // A length above 1 means an item was added; otherwise the opening brace would be removed.
    if (text.size() > 1) text.pop_back();
    return text + "}";
}
