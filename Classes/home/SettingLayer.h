#pragma once

#include <memory>

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseBubbleLayerDelegate.h"
#include "core/DailyBonus.h"
#include "core/PendingTransfers.h"
#include "engine/scene/Layer.h"
#include "home/LoginBonusLayerDelegate.h"
#include "home/SettingBackRoute.h"
#include "home/SettingViewType.h"
#include "server/JSONManagerDelegate.h"

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Sprite;
}  // namespace engine

class DayNightBackdrop;
class LMLoadingIndicator;

// The settings screen: under the day or night sky a board titled SETTINGS with three
// entries (how to play, the social-network login or logout, about us), the back button and
// the sound switch in the top corners and two mascots at the bottom. How to play and about
// us open panels on the same screen; back then closes the panel instead of leaving. The
// login entry logs in to the social network and then to the game server, which fills the
// profile and may bring the daily bonus; a logout returns to the landing screen.
class SettingLayer : public engine::Layer,
                     public BaseBubbleLayerDelegate,
                     public BaseAlertLayerDelegate,
                     public JSONManagerDelegate,
                     public LoginBonusLayerDelegate {
public:
    enum Tag {
        kTagTopMenu = 1,
        kTagBackdrop = 2,
        kTagAboutUs = 3,
        kTagCloud = 4,
        kTagHowToPlay = 5,
        kTagEntryMenu = 6,
        kTagBoard = 7,
        kTagLogoutBubble = 8,
        kTagBackButton = 9,
        kTagBackCaption = 10,
        kTagLoginCaption = 11,
        kTagIndicator = 12,
        kTagFailureBox = 13,
        kTagBonusPopup = 14,
        kTagLeftMascot = 15,
        kTagRightMascot = 16,
        kTagTitle = 100,
        kTagHowToPlayEntry = 100,
        kTagLoginEntry = 101,
        kTagAboutUsEntry = 102,
        kTagSoundButton = 104,
    };
    static constexpr int kTagLoginRequest = 100;
    static constexpr float kBackdropSwitchDelay = 1.0f;

    static SettingLayer* create(SettingPushFromLayer pushFrom);
    SettingLayer();
    ~SettingLayer() override;

    void loginBonusLayerDidClickClose() override;
    void baseBubbleLayerDidClickClose(BaseBubbleLayer* bubble) override;
    void baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer* bubble) override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void jsonManagerDidParseLoginWithDict(engine::Dictionary* answer, JSONManager* request,
                                          engine::String* message) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    using engine::Layer::init;
    virtual bool init(SettingPushFromLayer pushFrom);
    virtual void appDidBecomeActive(engine::Ref* sender = nullptr);
    void onEnter() override;
    void onExit() override;

    // --- panels and buttons ---
    // 0 the entry board, 1 the about-us panel, 2 the how-to-play panel; anything else
    // changes nothing.
    void triggerView(int view);
    void onMenuButtonClick(engine::Ref* sender);
    void onDefaultBack(engine::Ref* sender);
    void onAboutBack(engine::Ref* sender);
    void onSoundClick(engine::Ref* sender);
    void showAboutLayer(engine::Node* board = nullptr);
    void showHowToPlayLayer(engine::Node* board = nullptr);
    void didShowSettingItemCallback(engine::Node* panel = nullptr);
    void didShowButtonCallback(engine::Node* button);
    void didShowAboutUsLayerCallback(engine::Node* panel = nullptr);
    void disableAllBtns();
    void enableAllBtns();
    void setBackTitle(const char* title);
    void switchBackground();
    void addBgCloud();
    void addBgStar();

    // --- the social-network login ---
    void facebookDidLoginSuccessCallback();
    void facebookDidLoginFailCallback();
    void facebookDidLogoutCallback();
    void loginWithInfo(const char* token, const char* expiryDate, int tag);
    void popBonus();
    engine::Label* getLoginLabel() const;

    SettingPushFromLayer getPushFromLayer() const { return pushFromLayer_; }
    int getCurrentViewType() const { return currentViewType_; }
    bool getIsDayBackground() const;
    engine::Array* getStarArray() const;
    const DailyBonus& getDailyBonus() const { return dailyBonus_; }
    // The login requests sent from this screen, held until it goes.
    engine::Array* getRequestArray() const { return requests_.getRequests(); }
    engine::Menu* getTopMenu() const;
    engine::Menu* getEntryMenu() const;
    engine::Sprite* getBoard() const;
    engine::MenuItemSprite* getBackButton() const;
    LMLoadingIndicator* getIndicator() const;

private:
    bool addBoard();
    void addEntries(engine::Sprite* board);
    void addTopMenu();
    void addMascots();
    void addIndicator();
    void startEntrance();
    void hideBoard(void (SettingLayer::*openPanel)(engine::Node*));
    void showPanel(int view);
    void closePanel();
    void jumpMascotsUp();
    void stopIndicator();
    void clearLoginState();
    void showBox(BaseAlertLayer* box, int tag);
    void applyAcceptedLogin(engine::Dictionary* answer);
    void setLoginCaption(const char* key);

    SettingPushFromLayer pushFromLayer_ = kSettingPushFromMainLayer;
    int currentViewType_ = kSettingViewTypeBoard;
    // False from the press that shrinks the board until a panel closes: the entries of a
    // board at scale 0 must take no touch.
    bool boardShown_ = true;
    PendingTransfers requests_;
    std::unique_ptr<DayNightBackdrop> backdrop_;
    DailyBonus dailyBonus_;
};
