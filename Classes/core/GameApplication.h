#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "engine/scene/Application.h"
#include "home/DailyBonus.h"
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
    static constexpr const char* kFirstLaunchKey = "firstlaunchkey";
    static constexpr const char* kShouldKillAndroidAppKey = "shouldKillAndroidApp";
    static constexpr const char* kAppDidEnterBackground = "appdidenterbackground";
    static constexpr const char* kAppDidBecomeActive = "appdidbecomeactive";
    static constexpr const char* kResumeGameDidGetBonus = "resumegamedidgetbonus";
    // The resume answer's bonus popup on the current screen; the back key leaves it alone.
    static constexpr int kTagLoginBonus = 20000;
    static constexpr int kZOrderPopup = 10000;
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

    // The kill rule: asks the Java side to end the process while "shouldKillAndroidApp" is
    // 0 and no social-network login is under way, storing 1 first. True when it asked.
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
