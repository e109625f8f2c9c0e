#pragma once

#include <functional>

#include "core/BaseAlertLayerDelegate.h"
#include "core/PendingTransfers.h"
#include "core/ScreenLayers.h"
#include "engine/scene/Layer.h"
#include "server/JSONManagerDelegate.h"

namespace engine {
class Array;
class Menu;
class Node;
class ProgressTimer;
class Ref;
}  // namespace engine

class ContinueLayerDelegate;
class LMLoadingIndicator;

// The offer shown once per game when time runs out: a mascot slides in, a panel with a
// radial clock counts ten seconds down, and CONTINUE buys more time for 5 gems (through the
// continue purchase on the game server) while the close cross or the clock's end declines.
// With too few gems a choice box leads to the gem shop, pushed over the game.
//
// The owner adds the offer hidden (scale 0), shows it and calls start() at time-up, and
// removes it in both delegate operations. One purchase is open at a time. While the game is
// merely covered (by the pause board or the gem shop) an open purchase stays attached: its
// answer waits for the game to come back, and the clock stays stopped until it has come.
class ContinueLayer : public engine::Layer, public BaseAlertLayerDelegate, public JSONManagerDelegate {
public:
    static constexpr int kPanelTag = 1;
    static constexpr int kContinueButtonTag = 3;
    static constexpr int kCloseButtonTag = 4;
    static constexpr int kContinueMenuTag = 5;
    static constexpr int kClockNumberTag = 7;
    static constexpr int kBusyIndicatorTag = 8;
    static constexpr int kMascotTag = 9;
    static constexpr int kClockHandTag = 10;
    static constexpr int kClockFaceTag = 11;
    static constexpr int kNotNowButtonTag = 100;
    static constexpr int kBuyButtonTag = 101;
    static constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;
    static constexpr int kBusyZOrder = ScreenLayers::kZOrderMessageBox + 1;
    static constexpr long kPrice = 5;
    static constexpr float kTickSeconds = 0.1f;
    static constexpr const char* kClockNumberAnimation = "continueClockNumSeq";

    static ContinueLayer* create();
    bool init() override;
    ~ContinueLayer() override;

    // Not retained.
    void setDelegate(ContinueLayerDelegate* delegate) { delegate_ = delegate; }
    ContinueLayerDelegate* getDelegate() const { return delegate_; }

    // The mascot slides in, then the panel, the buttons and the clock.
    void start();
    void onConfirmClick(engine::Ref* sender);
    void onCloseClick(engine::Ref* sender);
    // The offer's own timers and actions, and the clock number's animation.
    void pauseClock();
    void resumeClock();
    engine::Node* getClockNum() const;
    engine::ProgressTimer* getClockHand() const;
    void buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity, const char* gem,
                                    const char* gold);
    // The close cross only.
    void disableAllButtons();
    void enableAllButtons();

    void didShowZizoVozidCallback(engine::Node* mascot);
    void didShowBubbleCallback(engine::Node* panel);
    void didShowButtonCallback(engine::Node* button);
    void startRadialTimer(float dt);

    // BaseAlertLayerDelegate
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;
    // JSONManagerDelegate
    void jsonManagerDidParseBuyConsumableGoodsWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;

    void onEnter() override;
    void onExit() override;
    // Removed for good: no answer still under way reaches the offer.
    void cleanup() override;

    PendingTransfers& getPendingTransfers() { return pending_; }
    bool isPurchaseOpen() const { return openPurchase_ != nullptr; }
    engine::Menu* getCloseMenu() const { return closeMenu_; }

private:
    void buildPanel(const engine::Size& window);
    void buildPanelContent(engine::Node* panel);
    void buildMascot(const engine::Size& window);
    void buildContinueButton(const engine::Size& window);
    void addCloseButton(engine::Node* panel);
    void showBox(BaseAlertLayer* box);
    void showGemShop();
    LMLoadingIndicator* busyIndicator() const;
    // What an answer does, run at once on the stage or when the covered game comes back.
    void whenOnStage(std::function<void()> apply);
    void runHeldAnswer();
    void applyPurchaseAnswer(const std::string& status, const std::string& message);
    void applyPurchaseFailure(const std::string& code);

    ContinueLayerDelegate* delegate_ = nullptr;
    engine::Menu* closeMenu_ = nullptr;         // retained
    // Detached only when the offer is removed for good (cleanup), and when it goes.
    PendingTransfers pending_;
    JSONManager* openPurchase_ = nullptr;  // held by pending_
    std::function<void()> heldAnswer_;
};
