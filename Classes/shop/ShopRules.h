#pragma once

#include <string>

// The shops' rules apart from their nodes.
class ShopRules {
public:
    // Five hearts cost five gems.
    static constexpr int kHeartsPerPurchase = 5;
    static constexpr long kGemsPerHeartPurchase = 5;

    // A pack row's text: "X 1,000 - ¥120"; a row whose price has not come shows the amount
    // alone.
    static std::string packText(long amount, const char* price);
    // Whether a pack with this amount of a shop's currency is listed by that shop.
    static bool listsPack(long amount) { return amount > 0; }
    static bool canBuyHearts(long gems) { return gems >= kGemsPerHeartPurchase; }

private:
    ShopRules() = default;
};
