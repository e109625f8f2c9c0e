#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/CreditDiamondBarDelegate.h"
#include "core/PushFrom.h"
#include "server/JSONManagerDelegate.h"

class BaseAlertLayer;
class CreditDiamondBar;
class LMLoadingIndicator;

// The heart shop: five hearts for five gems, bought from the game server; the way to ask
// friends for hearts; and, through its coin and gem bar, the coin and gem shops.
class BuyHeartLayer : public BaseCommonBoardLayer,
                      public CreditDiamondBarDelegate,
                      public BaseAlertLayerDelegate,
                      public JSONManagerDelegate {
public:
    // The coin bar is looked up among this layer's children, but the indicator and the menu among
    // the content layer's.
    enum Tag {
        kTagCoinBar = 0,
        kTagThankYouBox = 1,
        kTagNotEnoughGemsBox = 2,
        kTagIndicator = 3,
        kTagNoConnectionBox = 4,
        kTagMenu = 5,
    };
    // Tags of the two choices in the box for too few gems. BUY opens the gem shop; another tag
    // just closes the box.
    static constexpr int kTagNotNowChoice = 100;
    static constexpr int kTagBuyChoice = 101;

    static BuyHeartLayer* create(BuyHeartLayerPushFromLayer pushFrom);

    void onEnter() override;
    void backDidClicked(engine::Ref* sender) override;
    void disableAllBtns() override;
    void enableAllBtns() override;
    void creditDiamondBarDidClickAddDiamond() override;
    void creditDiamondBarDidClickAddCredit() override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;
    void jsonManagerDidParseBuyHeartWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    using BaseCommonBoardLayer::init;
    virtual bool init(BuyHeartLayerPushFromLayer pushFrom);

    void onBuyHeartClick(engine::Ref* sender);
    void onAskFriendClick(engine::Ref* sender);
    // Takes the totals after the purchase as text, not the differences.
    void buyHeartWithInfo(const char* userId, const char* heart, const char* gem);

    BuyHeartLayerPushFromLayer getPushFrom() const { return pushFrom_; }
    CreditDiamondBar* getCoinBar() const;
    LMLoadingIndicator* getIndicator() const;

private:
    // Returns false when the panel picture is missing, which makes init fail.
    bool addOffer();
    void addCoinBar();
    void showBox(BaseAlertLayer* box, int tag);
    void showNotEnoughGems();
    void showHeartsAdded();

    // Decides where BACK leads; init replaces this default.
    BuyHeartLayerPushFromLayer pushFrom_ = kBuyHeartPushFromGetFriendLayer;
};
