#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseBubbleLayerDelegate.h"
#include "core/DailyBonus.h"
#include "core/StoredKeys.h"
#include "engine/scene/Layer.h"
#include "home/LandingBoxes.h"
#include "home/LandingPrompts.h"
#include "home/LoginBonusLayerDelegate.h"
#include "server/JSONManagerDelegate.h"

namespace engine {
class Array;
class Menu;
class MenuItem;
class Sprite;
}  // namespace engine

class LMLoadingIndicator;

// The landing screen: a day or night sky, floating pieces, the mascots round the title, a
// column of three small buttons, and at the bottom the social-login and guest buttons or
// PLAY. On entry it reopens the social-network session; the login road then logs the
// player in (social network or guest), fills the profile from the answer and runs the
// prompts that may follow: the daily bonus, the like and rate bubbles and the update box.
// Every button lives in one menu, which is off while the screen waits or a popup is up.
class MainLayer : public engine::Layer,
                  public BaseBubbleLayerDelegate,
                  public LoginBonusLayerDelegate,
                  public BaseAlertLayerDelegate,
                  public JSONManagerDelegate {
public:
    enum Tag {
        kTagMenu = 1,
        kTagBackdrop = 2,
        kTagCloudLayer = 3,
        kTagLikeBubble = 4,
        kTagRateBubble = 5,
        kTagBonusPopup = 6,
        kTagFacebookLoginButton = 7,
        kTagGuestButton = 8,
        kTagLikeRateResultBox = 9,
        kTagPlayButton = 10,
        kTagIndicator = 11,
        kTagNoConnectionBox = 12,
        kTagGuestChoiceBox = 13,
        kTagLeaveGameBox = 14,
        kTagPopLikeAction = 15,
        kTagPopBonusAction = 16,
        kTagUpdateBox = 17,
        kTagSettingsButton = 100,
        kTagSoundButton = 101,
        kTagSocialPageButton = 102,
    };
    // The tags of the two buttons of every choice box.
    static constexpr int kTagFirstChoice = 100;
    static constexpr int kTagSecondChoice = 101;
    // The game-server login's request tags.
    static constexpr int kTagSocialLogin = 100;
    static constexpr int kTagGuestLogin = 101;
    static constexpr const char* kDayBackdrop = "landing_bg01_android.png";
    static constexpr const char* kNightBackdrop = "landing_bg02_android.png";
    static constexpr const char* kMusic = "lumora_sfx_set3.m4a";
    static constexpr const char* kTimedEvent = "Landing_Page_Time_Spent";
    static constexpr const char* kLikeShownKey = "KEYISLIKESHOWN";
    static constexpr const char* kRateShownKey = "KEYISRATESHOWN";
    static constexpr const char* kGamePlayedOnceKey = StoredKeys::kGamePlayedOnce;
    static constexpr float kSessionDelay = 1.0f;
    static constexpr float kBackdropSwitchDelay = 1.0f;

    // The number is not read; every caller passes -1.
    static MainLayer* create(int unused);
    ~MainLayer() override;

    void baseBubbleLayerDidClickClose(BaseBubbleLayer* bubble) override;
    void baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer* bubble) override;
    void loginBonusLayerDidClickClose() override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;
    void jsonManagerDidParseLoginWithDict(engine::Dictionary* answer, JSONManager* request,
                                          engine::String* message) override;
    void jsonManagerDidParseLikeAndRateWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    using engine::Layer::init;
    virtual bool init(int unused);
    virtual void appDidBecomeActive(engine::Ref* sender = nullptr);
    void onEnter() override;
    void onExit() override;

    // --- decor and top menu ---
    void onTopMenuBtnClick(engine::Ref* sender);
    // The settings button: the settings screen, opened from here.
    void openSettings();
    void switchBackground();
    void addBgCloud();
    void addBgStar();
    void addLandingLight();
    void didShowBtnCallback(engine::Node* button);
    void pombleDidAppearCallback(engine::Node* piece);

    // --- the login road ---
    void openFacebookSession();
    void onFacebookLoginClicked(engine::Ref* sender);
    void onGuestClicked(engine::Ref* sender);
    void onNewGame(engine::Ref* sender);
    void facebookDidLoginSuccessCallback();
    void facebookDidLoginFailCallback();
    void facebookDidLogoutCallback();
    void triggerLoginMenu();
    void triggerPlayOnlyMenu();
    void dismissLoginMenu();
    void dismissPlayOnlyMenu();
    void loginWithInfo(const char* accessToken, const char* expiryDate, int tag);
    void likeAndRateWithInfo(const char* userId, const char* isLike);
    void checkShouldPopLikeRate();
    void delayForPopLike();
    void delayForPopRate();
    void popLike();
    void popRate();
    void delayForPopBonus();
    void popBonus();
    void popAppUpdateAlert();
    void pushToRanking();
    void disableAllBtns();
    void enableAllBtns();

    bool getIsDayBackground() const { return isDayBackground_; }
    bool getIsLoginMenuShown() const { return isLoginMenuShown_; }
    bool getIsPlayOnlyMenuShown() const { return isPlayOnlyMenuShown_; }
    bool getIsPopupAllowed() const { return isPopupAllowed_; }
    const DailyBonus& getDailyBonus() const { return dailyBonus_; }
    engine::Array* getStarArray() const { return starArray_; }
    engine::Array* getLightArray() const { return lightArray_; }
    // The requests whose answers this screen still waits for.
    engine::Array* getPendingRequests() const { return pendingRequests_; }
    engine::Menu* getMenu() const;
    LMLoadingIndicator* getIndicator() const;

private:
    void playMusicUnlessPlaying();
    bool addBackdrop();
    void addPieces();
    void addDecorLayer();
    void addTopMenu();
    void addIndicator();
    void startIndicator();
    void stopIndicator();
    engine::MenuItem* addBottomButton(const char* picture, const char* captionKey, float captionTurn, int tag,
                                      void (MainLayer::*handler)(engine::Ref*));
    void showButton(int tag, float delay);
    void hideButton(int tag);
    void showChoiceBox(int tag, const char* firstKey, const char* secondKey, const char* titleKey,
                       const char* textKey);
    void showBox(BaseAlertLayer* box, int tag, int zOrder);
    void showRefusal(engine::Dictionary* answer, engine::String* message);
    void applyLoginAnswer(engine::Dictionary* answer);
    void showBonusOrPrompts();
    void runUpdateStep();
    void follow(LandingPrompts::AfterPrompts next);
    // Runs what a box's or bubble's button leads to; the box is gone already.
    void react(LandingBoxes::Reaction reaction);
    void runAfterDelay(float delay, void (MainLayer::*step)(), int tag);
    bool drawsOneInThree() const;
    JSONManager* sendRequest();
    void forgetRequest(JSONManager* request);
    void detachPendingRequests();

    bool isDayBackground_ = false;
    engine::Array* starArray_ = nullptr;
    engine::Array* lightArray_ = nullptr;
    engine::Array* pendingRequests_ = nullptr;
    bool isLoginMenuShown_ = false;
    bool isPlayOnlyMenuShown_ = false;
    bool isPopupAllowed_ = false;
    DailyBonus dailyBonus_;
};
