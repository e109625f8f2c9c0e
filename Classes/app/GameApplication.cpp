#include "app/GameApplication.h"

#include "BuildSettings.h"
#include "app/DirectGameStart.h"
#include "core/AndroidBridge.h"
#include "core/AppQuitRule.h"
#include "core/GameAnalytics.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/KeyPadDelegate.h"
#include "core/Localization.h"
#include "core/ScreenScene.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/base/String.h"
#include "engine/scene/View.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"
#include "game/PauseLayer.h"
#include "home/CompanyLogoLayer.h"
#include "home/LoginBonusLayer.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "shop/PurchaseLedger.h"

namespace {

template <class Screen>
bool screenIs(engine::Node* screen) {
    return dynamic_cast<Screen*>(screen) != nullptr;
}

bool isCompanyLogoScreen(engine::Node* screen) { return screenIs<CompanyLogoLayer>(screen); }
bool isGameScreen(engine::Node* screen) { return screenIs<GameLayer>(screen); }
bool isLoadingScreen(engine::Node* screen) { return screenIs<LoadingLayer>(screen); }
bool isPauseScreen(engine::Node* screen) { return screenIs<PauseLayer>(screen); }
void pushPauseBoardOfGame(engine::Node* screen) { static_cast<GameLayer*>(screen)->pushToPauseScene(); }

// The screens that play their own sound, or none, and want no landing music under them.
bool screenKeepsMusicOff(engine::Node* screen) {
    return isGameScreen(screen) || isCompanyLogoScreen(screen) || isLoadingScreen(screen) ||
           isPauseScreen(screen);
}

engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    setLanguage(kLanguageJapanese);
    // The dispatcher keeps the back-key handler for the life of the process.
    engine::Director::getInstance()->getKeypadDispatcher()->addDelegate(KeyPadDelegate::create());
    AndroidBridge::setLocalPushWithWeeklyCountDownMinute(0, getLanguage());
    engine::Director::getInstance()->setView(engine::View::getShared());
    UserInfo::sharedInfo()->setTutorialMode(store()->getInt(kFirstLaunchKey, 0) == 0);
    GameAnalytics::startSession();
    setUpScreenGeometry();
    ShareManager::sharedInstance()->publishInstall();
    runFirstScene();
    // A store purchase the game server had not answered when the app last ran is not sent
    // here: the profile holds no totals before the login answer. The ledger sends it on the
    // next return to the foreground or shop entry after the login.
    return true;
}

void GameApplication::setUpScreenGeometry() {
    engine::Director* director = engine::Director::getInstance();
    director->getView()->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director->setDisplayStats(false);
    director->setAnimationInterval(kFrameInterval);
}

void GameApplication::runFirstScene() {
    if (engine::Scene* game = DirectGameStart::sceneFromEnvironment()) {
        engine::Director::getInstance()->runWithScene(game);
        return;
    }
    ScreenScene::run(CompanyLogoLayer::create());
}

void GameApplication::applicationDidEnterBackground() {
    UserInfo::sharedInfo()->destroyAllCache();
    engine::NotificationCenter::getInstance()->postNotification(kAppDidEnterBackground);
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    director->pause();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->stopBackgroundMusic(true);
    audio->pauseAllEffects();
    quitUnlessKeptAlive();
}

bool GameApplication::quitUnlessKeptAlive() { return AppQuitRule::quitUnlessKeptAlive(); }

void GameApplication::applicationWillEnterForeground() { enterForegroundAction(); }

void GameApplication::enterForegroundAction() {
    AndroidBridge::setLocalPushWithWeeklyCountDownMinute(0, getLanguage());
    CrossGameNetwork::sharedInstance()->clearData();
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    engine::HttpClient::getInstance()->dropAllButNewestWaiting();

    engine::Node* screen = ScreenScene::currentScreen();
    if (isGameScreen(screen)) {
        pushPauseBoardOfGame(screen);
    } else if (!isCompanyLogoScreen(screen) && !isLoadingScreen(screen)) {
        resumeGameWithInfo(UserInfo::sharedInfo()->getUserID());
    }
    // A purchase record that failed earlier goes again; one the trim dropped goes again by
    // itself once its failure is in.
    PurchaseLedger::sharedLedger()->sendPendingRecord();
    if (!screenKeepsMusicOff(screen)) restartMusicIfWanted();
    engine::NotificationCenter::getInstance()->postNotification(kAppDidBecomeActive);
}

void GameApplication::restartMusicIfWanted() {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (UserInfo::sharedInfo()->isBackgroundMusicPlaying() && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(kBackgroundMusic, true);
}

void GameApplication::resumeGameWithInfo(const char* userId) {
    // The request is not kept: the application lives as long as the process, and the HTTP
    // request holds the request object until its answer has been handled.
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    request->resumeGameWithInfo(userId);
}

// --- the resume answer ---

void GameApplication::jsonManagerDidParseResumeGameWithDict(engine::Dictionary* answer, JSONManager*,
                                                            engine::String* message) {
    if (message || !answer) return;
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setWeeklyCountDownMinute(AnswerFields::intValue(answer, "countdown"));
    profile->setLatestAppVersion(AnswerFields::textValue(answer, "version"));
    isUpdateAllowed_ = AnswerFields::intValue(answer, "popup") == 1;
    dailyBonus_ = DailyBonus::fromAnswer(answer, dailyBonus_);
    if (dailyBonus_.isDue()) {
        creditOnDevice(dailyBonus_);
        engine::NotificationCenter::getInstance()->postNotification(kResumeGameDidGetBonus);
        delayForPopBonus();
    } else if (profile->shouldPopAppUpdateAlert() && isUpdateAllowed_) {
        popAppUpdateAlert();
    }
}

// The server has added the reward to its totals but sends none back here, and the device
// uploads its own totals later: without this the next upload would take the reward away.
void GameApplication::creditOnDevice(const DailyBonus& bonus) {
    UserInfo* profile = UserInfo::sharedInfo();
    if (bonus.coinsGranted() > 0) profile->setCredit(profile->getCredit() + bonus.coinsGranted());
    if (bonus.gemsGranted() > 0) profile->setDiamond(profile->getDiamond() + bonus.gemsGranted());
}

// The next return to the foreground asks again.
void GameApplication::jsonManagerDidFail(JSONManager*, const char*) {}

void GameApplication::delayForPopBonus() {
    engine::Node* screen = ScreenScene::currentScreen();
    // Two quick returns may both bring a bonus: one popup is enough.
    if (!screen || screen->getChildByTag(kTagLoginBonus)) return;
    LoginBonusLayer* popup =
        LoginBonusLayer::create(dailyBonus_.day, dailyBonus_.rewardType, dailyBonus_.amount);
    if (!popup) return;
    popup->setPosition(0, 0);
    popup->setDelegate(this);
    screen->addChild(popup, kZOrderPopup, kTagLoginBonus);
}

void GameApplication::loginBonusLayerDidClickClose() {
    if (engine::Node* screen = ScreenScene::currentScreen()) screen->removeChildByTag(kTagLoginBonus, true);
    if (UserInfo::sharedInfo()->shouldPopAppUpdateAlert() && isUpdateAllowed_) popAppUpdateAlert();
}

void GameApplication::popAppUpdateAlert() {
    engine::Node* screen = ScreenScene::currentScreen();
    if (!screen) return;
    const auto& children = screen->getChildren();
    if (!children.empty() && dynamic_cast<HorizontalButtonsAlert*>(children.back())) return;
    engine::Array* captions = engine::Array::create();
    captions->addObject(engine::String::create(getStringWithKey("SKIP")));
    captions->addObject(engine::String::create(getStringWithKey("UPDATE")));
    HorizontalButtonsAlert* alert = HorizontalButtonsAlert::create(captions);
    if (!alert) return;
    alert->setDelegate(this);
    alert->setTitleText(getStringWithKey("UPDATE"));
    alert->setContentText(getStringWithKey("ALERT_NEW_VERSION_FOUND"));
    alert->setPosition(0, 0);
    screen->addChild(alert, kZOrderPopup);
}

void GameApplication::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    if (alert) alert->removeFromParentAndCleanup(true);
}

void GameApplication::horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) {
    if (alert) alert->removeFromParentAndCleanup(true);
    if (button && button->getTag() == kTagUpdateButton) AndroidBridge::openURLWithAddressStr(build_settings::kProductPageUrl);
}
