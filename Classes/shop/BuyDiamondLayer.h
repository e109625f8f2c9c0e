#pragma once

#include <string>
#include <vector>

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/PushFrom.h"
#include "engine/input/ScrollViewDelegate.h"
#include "server/JSONManagerDelegate.h"
#include "shop/PurchaseLedgerDelegate.h"
#include "shop/PurchaseRecords.h"

namespace engine {
class Array;
class Dictionary;
class Menu;
class ScrollView;
class String;
}  // namespace engine

class BaseAlertLayer;
class LMLoadingIndicator;

// The gem shop: the store packs that carry gems, each with its amount, the store's price
// and a BUY button. A BUY starts the store purchase; the purchase ledger records a completed
// one with the game server whichever screen is current, and tells the shop on stage how the
// server answered. The coin shop derives from it.
class BuyDiamondLayer : public BaseCommonBoardLayer,
                        public engine::ScrollViewDelegate,
                        public BaseAlertLayerDelegate,
                        public JSONManagerDelegate,
                        public PurchaseLedgerDelegate {
public:
    enum Tag {
        kTagListContainer = 1,
        kTagRowMenu = 2,
        kTagIndicator = 3,
        kTagNoConnectionBox = 4,
        kTagThankYouBox = 5,
    };
    static constexpr const char* kBillingSetUpFailedCode = "2003";

    static BuyDiamondLayer* create(PushFromLayer pushFrom);
    ~BuyDiamondLayer() override;

    void onEnter() override;
    void onExit() override;
    void backDidClicked(engine::Ref* sender) override;
    void disableAllBtns() override;
    void enableAllBtns() override;

    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void jsonManagerDidParseGetPurchaseItemListWithArray(engine::Array* rows, JSONManager* request,
                                                         engine::String* message) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void purchaseLedgerDidRecordPurchase(bool accepted, const char* status, const char* message) override;
    void purchaseLedgerDidFailToRecord(const char* code) override;

    virtual void onBuyClick(engine::Ref* sender);
    // The store's reports, run on the shop on the frame after they came.
    virtual void inAppPurchaseDidSuccess();
    virtual void inAppPurchaseDidFail();
    virtual void androidInAppBillingFailedSetup();
    virtual void getPurchaseItemListWithInfo(const char* userId);
    using BaseCommonBoardLayer::init;
    virtual bool init(PushFromLayer pushFrom);
    virtual void updateTable();

    void androidBillingDidGetProductList();

    PushFromLayer getPushFrom() const { return pushFrom_; }
    engine::Array* getKeptRows() const { return keptRows_; }
    const std::vector<std::string>& getAskedProductIds() const { return askedProductIds_; }
    engine::ScrollView* getListView() const { return listView_; }
    int getSelectedRow() const { return selectedRow_; }
    LMLoadingIndicator* getIndicator() const;
    bool isExited() const { return exited_; }

protected:
    // The pack's amount this shop sells ("gem"; the coin shop's "gold"), and its icon.
    virtual const char* amountKey() const;
    virtual bool sellsGems() const;
    virtual const char* packIconPicture() const;
    // The refused pack list's box turns the buttons off in the gem shop only.
    virtual bool disablesButtonsUnderRefusedList() const { return true; }

    void keepRowsAndAskForPrices(engine::Array* rows);
    void showBox(BaseAlertLayer* box, int tag);
    void stopIndicator();
    void startIndicator();
    void resumeDirector();

private:
    StorePack packOf(engine::Dictionary* row) const;
    void addRow(engine::Node* container, engine::Dictionary* row, int index, float containerHeight);

    engine::Array* keptRows_ = nullptr;  // retained
    PushFromLayer pushFrom_ = kPushFromNone;
    engine::ScrollView* listView_ = nullptr;  // retained
    int selectedRow_ = 0;
    bool exited_ = false;
    // The product ids this shop asked the store's prices of, in row order.
    bool pricesAsked_ = false;
    std::vector<std::string> askedProductIds_;
};
