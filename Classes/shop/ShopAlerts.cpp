/*
 * Builds a shop's message box, lays it over the shop and takes it down again. connectionBox() only
 * fills the box; show() adds it, and close() removes it and restores the buttons.
 */
#include "shop/ShopAlerts.h"

#include "core/BaseAlertLayer.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/Localization.h"

BaseAlertLayer* ShopAlerts::connectionBox(const char* text, const char* code) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return nullptr;
    box->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    box->setContentText(text);
    box->setErrorCode(code);
    return box;
}

void ShopAlerts::show(BaseCommonBoardLayer* shop, BaseAlertLayerDelegate* delegate, BaseAlertLayer* box, int tag,
                      bool disableButtons) {
    // Returning before disableAllBtns() matters: with no box to close, the buttons would stay off.
    if (!box) return;
    box->setDelegate(delegate);
    if (tag) box->setTag(tag);
    box->setPosition(0, 0);
    shop->addChild(box, kBoxZOrder);
    if (disableButtons) shop->disableAllBtns();
}

void ShopAlerts::close(BaseCommonBoardLayer* shop, BaseAlertLayer* box) {
    if (box) box->removeFromParentAndCleanup(true);
    shop->enableAllBtns();
}
