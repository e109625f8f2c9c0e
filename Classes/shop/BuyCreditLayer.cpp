/*
 * Turns the gem shop into the coin shop by swapping the title, the amount field and the pack
 * picture; loading and buying stay in BuyDiamondLayer.
 */
#include "shop/BuyCreditLayer.h"

#include "core/Localization.h"
#include "engine/network/HttpClient.h"

BuyCreditLayer* BuyCreditLayer::create(PushFromLayer pushFrom) {
    return engine::createAutoreleased<BuyCreditLayer>(pushFrom);
}

bool BuyCreditLayer::init(PushFromLayer pushFrom) {
    if (!BuyDiamondLayer::init(pushFrom)) return false;
    // The pack list request, the newest, survives.
    engine::HttpClient::getInstance()->dropAllButNewestWaiting();
    // Must follow the base init, which sets the gem shop's title.
    setTitleText(getStringWithKey("COIN_SHOP"));
    return true;
}

const char* BuyCreditLayer::amountKey() const { return "gold"; }
const char* BuyCreditLayer::packIconPicture() const { return "icn_itemcredit.png"; }
