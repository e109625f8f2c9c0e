#include "core/KeyPadDelegate.h"

#include "core/AndroidBridge.h"
#include "core/AppQuitRule.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/Localization.h"
#include "core/ScreenLayers.h"
#include "core/ScreenScene.h"
#include "engine/base/Array.h"
#include "engine/input/Menu.h"
#include "engine/base/String.h"

engine::Node* KeyPadDelegate::currentScreen() { return ScreenScene::currentScreen(); }

void KeyPadDelegate::keyBackClicked() {
    engine::Node* screen = currentScreen();
    if (!screen || screen->getChildByTag(kTagBackKeyAlert) || screen->getChildByTag(ScreenLayers::kTagLoginBonus))
        return;
    showBackKeyAlertOn(screen);
}

void KeyPadDelegate::keyMenuClicked() {}

void KeyPadDelegate::showBackKeyAlertOn(engine::Node* screen) {
    engine::Array* captions = engine::Array::create();
    // The order decides the tags: the first caption becomes button 100 and the second 101, which
    // is what kTagYesButton expects.
    captions->addObject(engine::String::create(getStringWithKey("NO")));
    captions->addObject(engine::String::create(getStringWithKey("YES")));
    HorizontalButtonsAlert* alert = HorizontalButtonsAlert::create(captions);
    if (!alert) return;
    alert->setTitleText(getStringWithKey("ALERT_NOTICE"));
    alert->setContentText(getStringWithKey("ALERT_ANDROID_BACK"));
    alert->setDelegate(this);
    alert->getMenu()->setHandlerPriority(kButtonsPriority);
    alert->setTag(kTagBackKeyAlert);
    alert->setPosition(0, 0);
    screen->addChild(alert, kZOrderBackKeyAlert);
}

void KeyPadDelegate::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    if (alert) alert->removeFromParentAndCleanup(true);
}

void KeyPadDelegate::horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) {
    if (alert) alert->removeFromParentAndCleanup(true);
    if (button && button->getTag() == kTagYesButton) quitOrSendAppToBackground();
}

void KeyPadDelegate::quitOrSendAppToBackground() {
    // The app is quit once ever; from then on (or while a social-network login runs, which
    // a new process would lose) it only goes to the background.
    if (!AppQuitRule::quitUnlessKeptAlive()) AndroidBridge::appToBackground();
}
