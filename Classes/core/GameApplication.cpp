#include "core/GameApplication.h"

#include "core/AndroidBridge.h"
#include "core/GameAnalytics.h"
#include "core/KeyPadDelegate.h"
#include "core/Localization.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "game/DirectGameStart.h"
#include "game/GameLayer.h"
#include "game/PauseLayer.h"
#include "home/CompanyLogoLayer.h"
#include "server/JSONManager.h"

namespace {

// The current screen is the first child of the running scene; null while there is none.
engine::Node* currentScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildrenCount() == 0) return nullptr;
    return scene->getChildren().front();
}

template <class Screen>
bool screenIs(engine::Node* screen) {
    return dynamic_cast<Screen*>(screen) != nullptr;
}

bool isCompanyLogoScreen(engine::Node* screen) { return screenIs<CompanyLogoLayer>(screen); }
bool isGameScreen(engine::Node* screen) { return screenIs<GameLayer>(screen); }
bool isLoadingScreen(engine::Node*) { return false; }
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
    engine::Scene* scene = engine::Scene::create();
    if (CompanyLogoLayer* logo = CompanyLogoLayer::create()) scene->addChild(logo);
    engine::Director::getInstance()->runWithScene(scene);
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

// The process ends only while the flag allows it and no social-network login is under way,
// since the login's answer must find the process alive.
bool GameApplication::quitUnlessKeptAlive() {
    if (store()->getInt(kShouldKillAndroidAppKey, 0) != 0 || AndroidBridge::isFacebookLoggingIn()) return false;
    store()->setInt(kShouldKillAndroidAppKey, 1);
    store()->flush();
    AndroidBridge::quitApp();
    return true;
}

void GameApplication::applicationWillEnterForeground() { enterForegroundAction(); }

void GameApplication::enterForegroundAction() {
    AndroidBridge::setLocalPushWithWeeklyCountDownMinute(0, getLanguage());
    CrossGameNetwork::sharedInstance()->clearData();
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
    engine::AudioEngine::getInstance()->resumeAllEffects();
    engine::HttpClient::getInstance()->dropAllButNewestWaiting();

    engine::Node* screen = currentScreen();
    if (isGameScreen(screen)) {
        pushPauseBoardOfGame(screen);
    } else if (!isCompanyLogoScreen(screen) && !isLoadingScreen(screen)) {
        resumeGameWithInfo(UserInfo::sharedInfo()->getUserID());
    }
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
