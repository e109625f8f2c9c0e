#pragma once

#include "shop/BuyDiamondLayer.h"

// The coin shop: the gem shop's screen for the store packs that carry coins.
class BuyCreditLayer : public BuyDiamondLayer {
public:
    static BuyCreditLayer* create(PushFromLayer pushFrom);
    using BuyDiamondLayer::init;
    bool init(PushFromLayer pushFrom) override;

protected:
    const char* amountKey() const override;
    bool sellsGems() const override { return false; }
    const char* packIconPicture() const override;
    // Back stays usable under the refused pack list's box.
    bool disablesButtonsUnderRefusedList() const override { return false; }
};
