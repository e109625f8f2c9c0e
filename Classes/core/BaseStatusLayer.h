#pragma once

#include <memory>

#include "core/CreditDiamondBarDelegate.h"
#include "core/PendingTransfers.h"
#include "core/RankingBarDelegate.h"
#include "core/StatusFrameRules.h"
#include "engine/scene/Layer.h"
#include "server/JSONManagerDelegate.h"

namespace engine {
class Menu;
class Ref;
class Scene;
}  // namespace engine

class CreditDiamondBar;
class CustomMenuItemSprite;
class DayNightBackdrop;
class LMLoadingIndicator;
class RankingBar;

// The frame the rankings, the item selection, the invitation and heart-request lists and
// the end-of-game screen share: the sky, the coin and gem bar, the ranking table with the
// ranking bar on it, back and play buttons and a busy indicator. Its bars lead to the shops
// and the message box; it asks for the friend list, ticks the hearts every second while one
// is being earned, and detaches the requests and downloads it and its subclass started
// when the screen leaves the stage or is set up again.
class BaseStatusLayer : public engine::Layer,
                        public CreditDiamondBarDelegate,
                        public RankingBarDelegate,
                        public JSONManagerDelegate {
public:
    enum Tag {
        kTagContentBox = 1001,
        kTagBackButton = 1002,
        kTagPlayButton = 1003,
        kTagButtonMenu = 1004,
        kTagBackCaption = 1005,
        kTagPlayCaption = 1006,
        kTagRankingTable = 1007,
        kTagRankingBar = 1008,
        kTagCoinBar = 1009,
        kTagBackdrop = 1010,
        kTagIndicator = 1011,
        kTagCloud = 1012,
    };
    static constexpr float kHeartTickInterval = 1.0f;

    // The frame alone, with screen kind 0; the screens that share it derive from it.
    static BaseStatusLayer* create(bool animateIn, bool animateCoinBar);
    // Out of line, so subclasses need not see the sky helper.
    BaseStatusLayer();
    ~BaseStatusLayer() override;

    void creditDiamondBarDidClickAddDiamond() override;
    void creditDiamondBarDidClickAddCredit() override;
    void rankingBarDidClickMessageBox() override;
    void rankingBarDidClickAddHeart() override;
    // No status frame asks for the message list.
    void jsonManagerDidParseGetMessageBoxWithArray(engine::Array* records, JSONManager* request,
                                                   engine::String* message) override;
    void jsonManagerDidParseGetFriendListWithArray(engine::Array* friends, engine::Dictionary* system,
                                                   engine::Array* messages, JSONManager* request,
                                                   engine::String* message) override;
    using engine::Layer::init;
    virtual bool init(bool animateIn, bool animateCoinBar);
    // The play and back buttons' presses; empty here, subclasses chain to them.
    virtual void nextDidClicked(engine::Ref* sender);
    virtual void backDidClicked(engine::Ref* sender);
    virtual void appDidBecomeActive();
    virtual void appDidEnterBackground();
    virtual void resumeGameDidGetBonus();
    virtual void disableAllButtons();
    virtual void enableAllButtons();
    virtual void getFriendListWithInfo(const char* userId);

    // Builds the frame, or builds it again after the caller removed all children.
    void setUp();

    // The ranking table, where subclasses put their lists and panels.
    engine::Node* getContentBox() const;
    void setBackButtonText(const char* text);
    void setPlayButtonText(const char* text);
    void buttonDidShowCallback(engine::Node* node);
    void indicatorStartAnimating();
    void indicatorStopAnimating();
    void updateDiamondShowAnimated();
    void updateCreditShowAnimated();
    // Catches the hearts up and shows the time to the next one.
    void updateTimeHeart();
    // The per-second heart tick, scheduled every 1.0 s while a heart is being earned.
    void startAddHeartTimer(float dt);
    void switchBackground();

    void onExit() override;

    // A subclass adds each request before sending it and each download before starting it.
    PendingTransfers& getPendingTransfers() { return pending_; }
    RankingBar* getRankingBar() const { return rankingBar_; }
    CreditDiamondBar* getCreditDiamondBar() const { return coinBar_; }
    int getScreenKind() const { return screenKind_; }
    bool isDay() const;

protected:
    // Subclasses name their kind in their own set-up, after the base's.
    void setScreenKind(int kind) { screenKind_ = kind; }

private:
    void dropPreviousFrame();
    void addCoinBar();
    void addButtons();
    void addContentBox();
    void addIndicator();
    void onNextClick(engine::Ref* sender);
    void onBackClick(engine::Ref* sender);
    void stopHeartTick();
    void setCaption(int buttonTag, int captionTag, const char* text);
    LMLoadingIndicator* getIndicator() const;

    int screenKind_ = 0;
    bool animateIn_ = false;
    bool animateCoinBar_ = false;
    std::unique_ptr<DayNightBackdrop> backdrop_;
    RankingBar* rankingBar_ = nullptr;           // retained
    CreditDiamondBar* coinBar_ = nullptr;        // retained
    CustomMenuItemSprite* backButton_ = nullptr;  // retained
    CustomMenuItemSprite* playButton_ = nullptr;  // retained
    engine::Menu* buttonMenu_ = nullptr;          // retained
    PendingTransfers pending_;
};
