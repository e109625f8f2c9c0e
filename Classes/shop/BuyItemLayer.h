#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseStatusLayer.h"
#include "core/ConsumableGoodsTag.h"
#include "core/LowPriorityMenuDelegate.h"
#include "core/PushFrom.h"
#include "core/ScreenLayers.h"
#include "engine/input/ScrollViewDelegate.h"
#include "game/TutorialLayerDelegate.h"
#include "shop/ItemGuideProgress.h"
#include "shop/ItemPicks.h"

namespace engine {
class Action;
class Array;
class Dictionary;
class FiniteTimeAction;
class Label;
class Menu;
class MenuItem;
class Node;
class ScrollView;
class Sprite;
class Touch;
}  // namespace engine

class LMLoadingIndicator;
class TutorialLayer;

// The item selection every game passes through, a status-frame screen of kind 1: the
// consumable items the server offers in a scrolling list, with the count the player owns,
// a BUY button per row (one more unit, for coins or gems) and a tap on the row to choose
// the item for the next game or give it back. PLAY spends a heart and the chosen items with
// the play-game request, shows the heart flying to PLAY and hands over to the game, through
// the loading screen while the game's pictures are not loaded yet. On the first play it
// shows only the free item and runs its part of the guide: buy it, choose it, press PLAY.
class BuyItemLayer : public BaseStatusLayer,
                     public engine::ScrollViewDelegate,
                     public LowPriorityMenuDelegate,
                     public BaseAlertLayerDelegate,
                     public TutorialLayerDelegate {
public:
    enum Tag {
        kTagListIndicator = 2,
        kTagFailureBox = 3,
        kTagRowMenu = 4,
        kTagNoCoinBox = 5,
        kTagNoGemBox = 6,
        kTagGuide = 8,
        kTagBurst = 9,
        kTagFinger = 2000,
        kTagItemPicture = 1,
        kTagCountLabel = 0,
    };
    static constexpr int kScreenKind = 1;
    static constexpr int kMaxRows = 9;
    static constexpr int kPopupZOrder = ScreenLayers::kZOrderMessageBox;
    static constexpr int kGuideZOrder = ScreenLayers::kZOrderFront;
    static constexpr int kFlightZOrder = 100000;
    static constexpr int kFingerZOrder = 99999;
    static constexpr int kGuideItemId = 7;
    static constexpr int kGuideRecordIndex = 3;
    static constexpr const char* kTimedEvent = "Shop_Time_Spent";
    static constexpr const char* kBurstAnimation = "bombStarSeq";
    static constexpr float kGuideStartDelay = 0.3f;

    static BuyItemLayer* create(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from);
    ~BuyItemLayer() override;

    void nextDidClicked(engine::Ref* sender) override;
    void backDidClicked(engine::Ref* sender) override;
    void disableAllButtons() override;
    void enableAllButtons() override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    bool lowPriorityMenuTouchBegan(engine::Touch* touch) override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* box) override;
    void jsonManagerDidParseGetCGDListWithArray(engine::Array* records, JSONManager* request,
                                                engine::String* message) override;
    void jsonManagerDidParseBuyConsumableGoodsWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidParsePlayGameWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* box) override;
    void TutorialLayerDidClickConfirmBtn() override;
    using BaseStatusLayer::init;
    virtual bool init(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from);
    void onEnter() override;
    void onExit() override;

    void getCGDLISTWithInfo(const char* userId);
    void buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity, const char* gem,
                                    const char* gold);
    void playGameWithInfo(const char* userId, const char* heart, const char* cgdList);
    void onBuyItemClick(engine::Ref* sender);
    void onUseItemClick(engine::Ref* sender);
    void updateTable();
    static void addStarAnimationCache();
    void removeAnimationFrame();
    void removeAnimationFrameAndPushToGame();
    void pushToGame();
    void onTutorialMode();

    int getTempItemCount(ConsumableGoodsTag tag) const;
    void setTempItemCount(int count, ConsumableGoodsTag tag);
    engine::Array* getTableArray() const { return tableArray_; }
    engine::ScrollView* getTableScrollView() const { return tableScrollView_; }
    BuyItemLayerPushFromLayer getPushFromLayer() const { return pushFromLayer_; }
    int getTutorialActionDone() const { return guideProgress_.isDone() ? 1 : 0; }
    int getBuyingRowIndex() const { return buyingRowIndex_; }
    // The list's container inside the scroll view, its row menu, an item's icon button or
    // number badge (by item id); null while there is none.
    engine::Node* getListContainer() const;
    engine::Menu* getRowMenu() const;
    engine::Node* getUseButton(int itemId) const;
    engine::Node* getNumberBadge(int itemId) const;
    TutorialLayer* getGuide() const;
    engine::MenuItem* getPlayButton() const;
    engine::MenuItem* getBackButton() const;

private:
    void addListView();
    void addListIndicator();
    LMLoadingIndicator* getListIndicator() const;
    void startListIndicator();
    void stopListIndicator();
    void sendRequest(JSONManager* request);
    void setPlayButtonEnabled(bool enabled);
    void setListTouchEnabled(bool enabled);
    bool guideRuns() const;
    void keepRecords(engine::Array* records);
    void addRow(engine::Node* container, engine::Menu* rowMenu, engine::Node* separators, int row,
                engine::Dictionary* record);
    void showBox(BaseAlertLayer* box, int tag);
    void showRefusal(const char* text, const char* code);
    void showChoiceBox(int tag, const char* titleKey, const char* textKey);
    void openShopFor(int boxTag);
    void ownOneMore(int itemId);
    void showCount(int itemId);
    void startCountBreathing(int itemId);
    void chooseItem(int itemId, engine::Node* icon);
    void giveItemBack(int itemId, engine::Node* icon);
    void flyChosenItem(int itemId, engine::Node* icon);
    void flyHeartToPlay();
    void addBurst(float delay, engine::FiniteTimeAction* then);
    engine::Node* iconPicture(int itemId) const;
    void spendHeart();
    engine::Vec2 playButtonPosition() const;
    // The first-play guide's steps.
    void pointFingerAtFirstBuy();
    void pointFingerAtGuideItem();
    void pointFingerAtPlay();
    void enableGuidedStepAgain();
    static engine::Action* bobbing();

    ItemGuideProgress guideProgress_;
    BuyItemLayerPushFromLayer pushFromLayer_ = kBuyItemLayerPushFromGetFriendLayer;
    engine::Array* tableArray_ = nullptr;            // retained
    engine::ScrollView* tableScrollView_ = nullptr;  // retained
    engine::Dictionary* numberBadgeDict_ = nullptr;  // retained
    engine::Dictionary* useButtonDict_ = nullptr;    // retained
    ItemPicks picks_;
    int buyingRowIndex_ = 0;
};
