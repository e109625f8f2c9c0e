/*
 * Centres one label on a plain layer, with the push-from value as its suffix: 2 shows as
 * "BuyDiamondLayer 2".
 */
#include "game/GemShopStandIn.h"

#include <string>

#include "engine/scene/Director.h"
#include "engine/text/Label.h"

GemShopStandIn* GemShopStandIn::create(int pushFrom) { return engine::createAutoreleased<GemShopStandIn>(pushFrom); }

bool GemShopStandIn::init(int pushFrom) {
    if (!engine::Layer::init()) return false;
    pushFrom_ = pushFrom;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // Without a label the layer still initialises and keeps its push-from value.
    if (engine::Label* name = engine::Label::create("BuyDiamondLayer " + std::to_string(pushFrom), "Helvetica", 40)) {
        name->setPosition(window.width / 2, window.height / 2);
        addChild(name);
    }
    return true;
}
