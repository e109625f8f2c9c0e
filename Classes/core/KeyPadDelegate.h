#pragma once

#include "core/BaseAlertLayer.h"
#include "core/BaseAlertLayerDelegate.h"
#include "core/ScreenLayers.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/scene/Node.h"

// The Android back key, for the whole app whatever screen is current: it asks whether to
// leave, and YES quits the app or sends it to the background by the stored rule that going
// to the background uses. Nothing on the screen is paused or disabled meanwhile.
// One instance lives for the process, held by the director's key-pad dispatcher.
class KeyPadDelegate : public engine::KeypadDelegate, public engine::Node, public BaseAlertLayerDelegate {
public:
    // The tag of the question on the current screen. The daily-bonus popup has a tag of its
    // own, so closing one never removes the other; while either is up the key does nothing.
    static constexpr int kTagBackKeyAlert = 20001;
    static constexpr int kZOrderBackKeyAlert = ScreenLayers::kZOrderBackKeyBox;
    static constexpr int kTagNoButton = 100;
    static constexpr int kTagYesButton = 101;
    // The question stands over every other box (the update prompt has its buttons in the
    // same places), so its buttons are served first.
    static constexpr int kButtonsPriority = BaseAlertLayer::kButtonsPriority - 1;

    static KeyPadDelegate* create() { return engine::createAutoreleased<KeyPadDelegate>(); }

    void keyBackClicked() override;
    void keyMenuClicked() override;

    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;

private:
    static engine::Node* currentScreen();
    void showBackKeyAlertOn(engine::Node* screen);
    static void quitOrSendAppToBackground();
};
