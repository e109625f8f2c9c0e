/*
 * Turns a press of the back key into a yes/no question on the current screen and acts on the
 * answer. The press finds the screen, builds the box and makes this object its delegate; the box
 * calls back with a close or a button, and either way it is taken off the screen. No pointer to
 * the box is kept: its tag on the screen tells whether the question is open.
 */
#include "core/KeyPadDelegate.h"

#include "core/AndroidBridge.h"
#include "core/GameApplication.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/Localization.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/input/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/base/String.h"

// The first child of the running scene counts as the screen. Without a scene or a child the result
// is null, and the key press then does nothing.
engine::Node* KeyPadDelegate::currentScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return scene->getChildren().front();
}

void KeyPadDelegate::keyBackClicked() {
    engine::Node* screen = currentScreen();
    if (!screen || screen->getChildByTag(kTagBackKeyAlert) || screen->getChildByTag(GameApplication::kTagLoginBonus))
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
    if (!GameApplication::quitUnlessKeptAlive()) AndroidBridge::appToBackground();
}
