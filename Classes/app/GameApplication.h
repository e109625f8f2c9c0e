#pragma once

#include "core/AppNotifications.h"
#include "core/BaseAlertLayerDelegate.h"
#include "core/DailyBonus.h"
#include "core/ScreenLayers.h"
#include "core/StoredKeys.h"
#include "engine/scene/Application.h"
#include "home/LoginBonusLayerDelegate.h"
#include "server/JSONManagerDelegate.h"

// The app as the engine sees it. Launch wires the process-wide services and runs the first
// screen; leaving for the background drops cached server data and may ask the platform to
// end the process; coming back resumes the engine, refreshes the server state and tells
// the screens. Exactly one exists per process: the native initialisation makes it with
// plain new, and it lives until the process ends.
class GameApplication : public engine::Application,
                        public JSONManagerDelegate,
                        public LoginBonusLayerDelegate,
                        public BaseAlertLayerDelegate {
public:
    static constexpr const char* kFirstLaunchKey = StoredKeys::kFirstLaunch;
    static constexpr const char* kShouldKillAndroidAppKey = StoredKeys::kShouldKillAndroidApp;
    static constexpr const char* kAppDidEnterBackground = AppNotifications::kAppDidEnterBackground;
    static constexpr const char* kAppDidBecomeActive = AppNotifications::kAppDidBecomeActive;
    static constexpr const char* kResumeGameDidGetBonus = AppNotifications::kResumeGameDidGetBonus;
    // The resume answer's bonus popup on the current screen; the back key leaves it alone.
    static constexpr int kTagLoginBonus = ScreenLayers::kTagLoginBonus;
    static constexpr int kZOrderPopup = ScreenLayers::kZOrderMessageBox;
    static constexpr int kTagUpdateButton = 101;
    static constexpr const char* kBackgroundMusic = "lumora_sfx_set3.m4a";
    static constexpr float kDesignWidth = 640;
    static constexpr float kDesignHeight = 960;
    static constexpr double kFrameInterval = 1.0 / 60;

    GameApplication() = default;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // --- the resume answer: the weekly count-down, the latest version, the daily bonus and
    // the update prompt, shown on whatever screen is current ---
    void jsonManagerDidParseResumeGameWithDict(engine::Dictionary* answer, JSONManager* request,
                                               engine::String* message) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void delayForPopBonus();
    void loginBonusLayerDidClickClose() override;
    void popAppUpdateAlert();
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;

    const DailyBonus& getDailyBonus() const { return dailyBonus_; }
    bool isUpdateAllowed() const { return isUpdateAllowed_; }

    void enterForegroundAction();

    // The kill rule of AppQuitRule: true when it asked the Java side to end the process.
    static bool quitUnlessKeptAlive();
    void resumeGameWithInfo(const char* userId);

private:
    void setUpScreenGeometry();
    void runFirstScene();
    void restartMusicIfWanted();
    static void creditOnDevice(const DailyBonus& bonus);

    DailyBonus dailyBonus_;
    bool isUpdateAllowed_ = false;
};
