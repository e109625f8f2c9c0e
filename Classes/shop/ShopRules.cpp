/*
 * Formats a pack's amount, adding the price only when there is one.
 */
#include "shop/ShopRules.h"

#include "core/CreditDiamondBar.h"

std::string ShopRules::packText(long amount, const char* price) {
    std::string text = "X " + CreditDiamondBar::formatCount(amount);
    if (price) text += std::string(" - ") + price;
    return text;
}
