#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "LifecycleSandbox.h"
#include "StandInServerSession.h"
#include "analytics/AnalyticsClient.h"
#include "app/GameApplication.h"
#include "core/KeyPadDelegate.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/input/Input.h"
#include "engine/base/Log.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "game/GameLayer.h"
#include "game/LoadingLayer.h"
#include "game/PauseLayer.h"
#include "home/CompanyLogoLayer.h"
#include "core/HorizontalButtonsAlert.h"
#include "engine/base/Integer.h"
#include "engine/scene/Layer.h"
#include "engine/base/String.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "server/JSONManager.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::LifecycleSandbox;

// Counts the posts of one notification.
class PostCounter : public engine::Ref {
public:
    explicit PostCounter(const char* name) : name_(name) {
        engine::NotificationCenter::getInstance()->addObserver(this, &PostCounter::heard, name_);
    }
    // The center must not keep a callback to a destroyed counter, so the registration ends with
    // the object.
    ~PostCounter() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }
    void heard(engine::Ref*) { ++count; }
    int count = 0;

private:
    std::string name_;
};

// The object starts with one reference from new and RefPtr adds its own. Releasing the first
// leaves the RefPtr as sole owner, so the counter stops listening when the test's variable goes
// out of scope.
engine::RefPtr<PostCounter> countPosts(const char* name) {
    engine::RefPtr<PostCounter> counter(new PostCounter(name));
    counter->release();
    return counter;
}

// A local address that takes connections and never answers, so the HTTP client's queue
// stays as the test filled it.
class SilentServer {
public:
    // The port stays 0 in the zeroed address, so the system picks a free one, and getsockname()
    // reads it back for url(). Connections are completed by the system's listen backlog; accept()
    // is not called, so a client waits for an answer that does not come.
    SilentServer() {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bool ok = socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
                  ::listen(socket_, 8) == 0 &&
                  ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        EXPECT_TRUE(ok) << "no local socket";
        port_ = ntohs(address.sin_port);
    }
    ~SilentServer() {
        if (socket_ >= 0) ::close(socket_);
    }
    // A copy would close the same descriptor a second time.
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    int socket_ = -1;
    int port_ = 0;
};

class GameApplicationTest : public testing_support::EngineFixture {
protected:
    // Without a Java side every bridge call logs that it found none.
    void SetUp() override {
        EngineFixture::SetUp();
        // The sink captures this, so it must be taken out again before the fixture is destroyed;
        // TearDown() does so as its last step.
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        EngineFixture::TearDown();
        // The client outlives the test, so requests still waiting for a SilentServer are dropped
        // here and do not count in the next test.
        engine::HttpClient::getInstance()->reset();
        engine::setLogSink({});
    }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
    static engine::KeyValueStore* store() { return LifecycleSandbox::store(); }

    // Runs a scene holding `screen` (null: an empty scene) as the current one.
    static void showScreen(engine::Node* screen) {
        engine::Scene* scene = engine::Scene::create();
        if (screen) scene->addChild(screen);
        director()->runWithScene(scene);
        // One frame of zero length makes the scene the running one without moving any action
        // forward in time.
        step(1, 0);
    }

    // The state the background leaves behind.
    void goToTheBackground() {
        app_.applicationDidEnterBackground();
        // Going to the background makes sound calls of its own. Clearing them leaves only those of
        // the return for musicPlayed() to find.
        audio()->clearHistory();
    }

    // Each entry is the call's name followed by its arguments, so matching the start of the text
    // finds the call whatever file it played.
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> played;
        for (const std::string& call : audio()->historyText())
            if (call.rfind("playBackgroundMusic", 0) == 0) played.push_back(call);
        return played;
    }

    // Declared before app_, so the sandbox is in place when the application is constructed and is
    // destroyed after it.
    LifecycleSandbox sandbox_;
    GameApplication app_;
    std::vector<std::string> logLines_;
};

// --- launch ---

TEST_F(GameApplicationTest, LaunchWiresTheProcessWideServices) {
    // Language, statistics and frame interval start at values other than those launch sets, so the
    // checks below can't pass on values that were there before.
    setLanguage(kLanguageEnglish);
    director()->setDisplayStats(true);
    director()->setAnimationInterval(1.0 / 30);

    EXPECT_TRUE(app_.run());

    EXPECT_EQ(getLanguage(), kLanguageJapanese);
    // The choice is also stored, with Japanese kept as 2.
    EXPECT_EQ(store()->getInt("KEY_DEFAULT_LANGUAGE"), 2);
    engine::View* view = director()->getView();
    ASSERT_EQ(view, engine::View::getShared());
    EXPECT_EQ(view->getFrameSize(), engine::Size(LifecycleSandbox::kFrameWidth, LifecycleSandbox::kFrameHeight));
    EXPECT_EQ(director()->getWinSize(), engine::Size(640, 960));
    // Shown whole: 720 / 640 is the smaller of the two ratios, so bands above and below.
    EXPECT_FLOAT_EQ(view->getScale(), 720.0f / 640);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60);
    EXPECT_FALSE(director()->isDisplayStats());

    std::vector<std::string> analytics;
    for (const analytics::AnalyticsRecord& record : analytics::AnalyticsClient::shared().history())
        analytics.push_back(record.operation + " " + record.value);
    // The comparison covers the whole history, so an extra, missing or reordered call at launch
    // fails it.
    EXPECT_EQ(analytics, (std::vector<std::string>{"setAppVersion v_1_97", "setDebugLogEnabled off",
                                                   "setSessionContinueSeconds 143", "setSecureTransportEnabled on",
                                                   "startSession " + analytics::AnalyticsClient::maskKey(
                                                                         build_settings::kAnalyticsAppKey)}));
    EXPECT_TRUE(analytics::AnalyticsClient::shared().isSessionStarted());
}

TEST_F(GameApplicationTest, TheFirstSceneHoldsOnlyTheCompanyLogo) {
    director()->reset();
    app_.run();
    // The scene launch asks for becomes the running one with the next frame.
    step(1, 0);
    engine::Scene* scene = director()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CompanyLogoLayer*>(scene->getChildren().front()), nullptr);
}

struct TutorialCase {
    const char* name;
    bool stored;
    int firstLaunch;
    bool tutorial;
};

TEST_F(GameApplicationTest, TheTutorialRunsUntilTheFirstLaunchFlagIsSet) {
    const TutorialCase cases[] = {
        {"never stored", false, 0, true},
        {"first play not finished", true, 0, true},
        {"tutorial done", true, 1, false},
    };
    // The flag counts as unset both when it is missing and when it is stored as 0; just a stored 1
    // ends the tutorial.
    for (const TutorialCase& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        // The profile is a singleton, so without this the tutorial mode of the previous case would
        // carry over.
        UserInfo::resetForTesting();
        // The key is removed first so that the "never stored" case really starts without it.
        store()->removeKey(GameApplication::kFirstLaunchKey);
        if (c.stored) store()->setInt(GameApplication::kFirstLaunchKey, c.firstLaunch);
        GameApplication app;
        app.run();
        EXPECT_EQ(UserInfo::sharedInfo()->getTutorialMode(), c.tutorial);
    }
}

// --- background ---

TEST_F(GameApplicationTest, TheBackgroundDropsTheCachedListsAndStopsEngineAndSound) {
    app_.run();
    step(1, 0);
    UserInfo* profile = UserInfo::sharedInfo();
    // The lists are created first, because a null pointer afterwards proves nothing unless there
    // was something to drop.
    profile->initFriendListArray();
    profile->initMessageBoxArray();
    profile->initWorldRankListArray();
    profile->initInviteFriendListArray();
    profile->initAskFriendListArray();
    // The image cache gets an entry to show that it is spared: its count is still 1 after the
    // lists are gone.
    profile->getImageCacheDict()->setObject(engine::Array::create(), "https://example.com/a.png");
    audio()->playBackgroundMusic(GameApplication::kBackgroundMusic, true);
    // A looping effect can't end on its own before the pause is checked.
    unsigned effect = audio()->playEffect("click.wav", true);
    engine::RefPtr<PostCounter> posts = countPosts(GameApplication::kAppDidEnterBackground);

    app_.applicationDidEnterBackground();

    EXPECT_EQ(profile->getFriendListArray(), nullptr);
    EXPECT_EQ(profile->getMessageBoxArray(), nullptr);
    EXPECT_EQ(profile->getWorldRankListArray(), nullptr);
    EXPECT_EQ(profile->getInviteFriendListArray(), nullptr);
    EXPECT_EQ(profile->getAskFriendListArray(), nullptr);
    EXPECT_EQ(profile->getImageCacheDict()->count(), 1u);
    EXPECT_EQ(posts->count, 1);
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_TRUE(director()->isPaused());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Music is stopped, which also forgets its file, while the effect is merely paused and can go
    // on later. That is why the return has to start the music anew.
    EXPECT_EQ(audio()->getBackgroundMusicFile(), "");
    EXPECT_TRUE(audio()->isEffectPaused(effect));
}

// Without a Java side no login can be under way, so only the stored flag decides.
TEST_F(GameApplicationTest, TheKillRuleQuitsOnceAndNeverSetsTheFlagBack) {
    app_.run();
    ASSERT_FALSE(store()->hasKey(GameApplication::kShouldKillAndroidAppKey));
    app_.applicationDidEnterBackground();
    EXPECT_EQ(store()->getInt(GameApplication::kShouldKillAndroidAppKey), 1);

    // The flag was written to the file at once, not only kept in memory.
    store()->reload();
    EXPECT_EQ(store()->getInt(GameApplication::kShouldKillAndroidAppKey), 1);

    // A return and a second trip to the background must leave the stored 1 as it is.
    app_.enterForegroundAction();
    app_.applicationDidEnterBackground();
    EXPECT_EQ(store()->getInt(GameApplication::kShouldKillAndroidAppKey), 1);
}

// --- foreground ---

TEST_F(GameApplicationTest, TheForegroundResumesTheEngineAndTellsTheScreens) {
    app_.run();
    step(1, 0);
    unsigned effect = audio()->playEffect("click.wav", true);
    goToTheBackground();
    engine::RefPtr<PostCounter> posts = countPosts(GameApplication::kAppDidBecomeActive);

    app_.applicationWillEnterForeground();

    EXPECT_TRUE(director()->isAnimating());
    EXPECT_FALSE(director()->isPaused());
    EXPECT_TRUE(audio()->isEffectPlaying(effect));
    EXPECT_FALSE(audio()->isEffectPaused(effect));
    // The return also has to leave the cross-game data marked as not loaded.
    EXPECT_FALSE(CrossGameNetwork::sharedInstance()->isDataLoaded());
    EXPECT_EQ(posts->count, 1);
}

TEST_F(GameApplicationTest, TheForegroundKeepsOnlyTheNewestWaitingRequest) {
    app_.run();
    step(1, 0);
    SilentServer server;
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Three requests are needed because the client may already have taken the first one off the
    // queue, which leaves at least two waiting.
    for (const char* path : {"/first", "/second", "/third"}) {
        engine::HttpRequest* request = engine::HttpRequest::create();
        request->setUrl(server.url(path));
        client->send(request);
    }
    ASSERT_GE(client->getWaitingCount(), 2u);

    goToTheBackground();
    app_.enterForegroundAction();

    // However many were waiting, one is left. The count alone is checked here, not which request
    // it is.
    EXPECT_EQ(client->getWaitingCount(), 1u);
}

struct MusicCase {
    const char* name;
    bool logoCurrent;
    bool soundOn;
    bool musicAlreadyPlaying;
    bool restarted;
};

TEST_F(GameApplicationTest, TheForegroundRestartsTheLandingMusicOnlyWhereItBelongs) {
    const MusicCase cases[] = {
        {"landing screen, sound on", false, true, false, true},
        {"landing screen, sound off", false, false, false, false},
        {"landing screen, music already playing", false, true, true, false},
        {"company logo, sound on", true, true, false, false},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Director and profile carry the screen and the sound setting from case to case, so both
        // start afresh.
        director()->reset();
        UserInfo::resetForTesting();
        // The cast gives both branches of the conditional a common pointer type; the two layer
        // classes don't convert to each other.
        showScreen(c.logoCurrent ? static_cast<engine::Node*>(CompanyLogoLayer::create()) : MainLayer::create(-1));
        // This is a toggle, so it turns the sound off only because a fresh profile starts with the
        // sound on.
        if (!c.soundOn) UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
        goToTheBackground();
        // Has to come after going to the background, which stops whatever music is playing.
        if (c.musicAlreadyPlaying) audio()->playBackgroundMusic("other.m4a", true);
        // Removes the play call just made, so that musicPlayed() reports a restart by the
        // application and nothing else.
        audio()->clearHistory();

        app_.enterForegroundAction();

        EXPECT_EQ(musicPlayed(), c.restarted ? std::vector<std::string>{"playBackgroundMusic lumora_sfx_set3.m4a loop"}
                                             : std::vector<std::string>{});
    }
}

TEST_F(GameApplicationTest, AScreenlessSceneIsNoObstacleToTheForeground) {
    // The scene has no children, so there is no first child to judge the screen by. The return
    // must cope with that and still post its notification.
    showScreen(nullptr);
    goToTheBackground();
    engine::RefPtr<PostCounter> posts = countPosts(GameApplication::kAppDidBecomeActive);
    app_.enterForegroundAction();
    EXPECT_EQ(posts->count, 1);
}

}  // namespace

namespace {

// The resume request goes out from every screen but the company logo (and the loading
// screen), also before any login, with an empty user id.
TEST_F(GameApplicationTest, TheForegroundSendsTheResumeRequestUnlessTheLogoIsCurrent) {
    SilentServer server;
    // The base URL is a process-wide setting, which is why it is emptied again at the end. With it
    // the resume request goes to the silent local server and stays pending, where it can be
    // counted.
    JSONManager::setBaseURLForTesting(server.url(""));
    engine::HttpClient* client = engine::HttpClient::getInstance();
    struct Case {
        const char* name;
        bool logoCurrent;
        std::size_t sent;
    } cases[] = {{"landing screen", false, 1}, {"company logo", true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        director()->reset();
        client->reset();
        showScreen(c.logoCurrent ? static_cast<engine::Node*>(CompanyLogoLayer::create()) : MainLayer::create(-1));
        goToTheBackground();
        // Taken after the screen is up and the background is done, so requests made by either
        // don't count as the return's.
        std::size_t before = client->getPendingCount();
        app_.enterForegroundAction();
        EXPECT_EQ(client->getPendingCount() - before, c.sent);
    }
    JSONManager::setBaseURLForTesting("");
}

// The request reaches the server's resume path with the profile's user id.
TEST_F(GameApplicationTest, TheResumeRequestGoesToItsPathWithTheProfilesUserId) {
    using Session = server_testing::StandInServerSession;
    Session::start();
    ASSERT_TRUE(Session::connect()) << Session::errorText();
    UserInfo::sharedInfo()->setUserID("10001");
    showScreen(engine::Layer::create());
    goToTheBackground();
    app_.enterForegroundAction();
    EXPECT_TRUE(Session::pumpUntil([] { return Session::client()->getPendingCount() == 0; }));
    const auto sent = Session::server().log("/resumeGame");
    ASSERT_EQ(sent.size(), 1u);
    std::string userId = "(none)";
    for (const auto& field : sent[0].fields)
        if (field.first == "userId") userId = field.second;
    EXPECT_EQ(userId, "10001");
    Session::disconnect();
    Session::stop();
}

}  // namespace

namespace {

// Back from the background while the game's pictures load: no resume request, no music.
TEST_F(GameApplicationTest, TheForegroundLeavesTheLoadingScreenAlone) {
    SilentServer server;
    JSONManager::setBaseURLForTesting(server.url(""));
    // The loading layer is the scene's one child and so the current screen when the return looks
    // for it.
    showScreen(LoadingLayer::create());
    goToTheBackground();
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // The difference to this number matters, not the number itself, since the client may already
    // hold requests.
    std::size_t before = client->getPendingCount();

    app_.enterForegroundAction();

    EXPECT_EQ(client->getPendingCount(), before);
    EXPECT_EQ(musicPlayed(), std::vector<std::string>{});
    JSONManager::setBaseURLForTesting("");
}

}  // namespace

namespace {

TEST_F(GameApplicationTest, LaunchRegistersTheBackKeyHandlerForTheWholeApp) {
    app_.run();
    step(1, 0);
    engine::Node* logo = director()->getRunningScene()->getChildren().front();
    // The key goes in through the engine's input and not through a call to the handler, so the
    // question appears only if launch registered one.
    engine::injectBackKey();
    EXPECT_NE(logo->getChildByTag(KeyPadDelegate::kTagBackKeyAlert), nullptr);
}

}  // namespace

namespace {

// Back from the background during a game: the game's own pause board covers it, and
// neither the resume request nor the landing music starts.
TEST_F(GameApplicationTest, TheForegroundDuringAGamePushesItsPauseBoard) {
    SilentServer server;
    JSONManager::setBaseURLForTesting(server.url(""));
    // Set explicitly, so that the game starts as an ordinary one and not as the tutorial.
    UserInfo::sharedInfo()->setTutorialMode(false);
    showScreen(GameLayer::create(7, 60));
    goToTheBackground();
    engine::HttpClient* client = engine::HttpClient::getInstance();
    std::size_t before = client->getPendingCount();

    app_.enterForegroundAction();
    // The pushed scene becomes the running one with this frame; before it the game's own scene
    // would still be found.
    step(1, 0);

    engine::Node* screen = director()->getRunningScene()->getChildren().front();
    EXPECT_NE(dynamic_cast<PauseLayer*>(screen), nullptr);
    // The game's scene stays below the board's on the stack, which makes 2. A replaced scene would
    // leave 1.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    EXPECT_EQ(client->getPendingCount(), before);
    EXPECT_TRUE(musicPlayed().empty());
    JSONManager::setBaseURLForTesting("");
}

}  // namespace

namespace {

// Back from the background while the pause board covers a game: the board is a screen of
// the app like any other for the resume request, but the landing music must not start under
// the game it pauses.
TEST_F(GameApplicationTest, TheForegroundOverThePauseBoardSendsTheResumeRequestButKeepsTheMusicOff) {
    SilentServer server;
    JSONManager::setBaseURLForTesting(server.url(""));
    UserInfo::sharedInfo()->setTutorialMode(false);
    showScreen(GameLayer::create(7, 60));
    goToTheBackground();
    // This first return only sets the scene: it puts the pause board over the game. The return
    // under test is the second one below.
    app_.enterForegroundAction();
    step(1, 0);
    ASSERT_NE(dynamic_cast<PauseLayer*>(director()->getRunningScene()->getChildren().front()), nullptr);
    // The player's sound setting is on, so the silence checked later must come from the board
    // covering a game and not from that setting.
    ASSERT_TRUE(UserInfo::sharedInfo()->isBackgroundMusicPlaying());

    goToTheBackground();
    engine::HttpClient* client = engine::HttpClient::getInstance();
    // Counted anew after the second trip to the background, so just the one request of the second
    // return is expected on top.
    std::size_t before = client->getPendingCount();
    app_.enterForegroundAction();
    step(1, 0);

    EXPECT_EQ(client->getPendingCount() - before, 1u);
    EXPECT_TRUE(musicPlayed().empty());
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Still the one board over the one game: nothing was pushed a second time.
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    JSONManager::setBaseURLForTesting("");
}

// What an observer of each notification finds when it is told.
class StateAtPost : public engine::Ref {
public:
    explicit StateAtPost(const char* name) {
        engine::NotificationCenter::getInstance()->addObserver(this, &StateAtPost::heard, name);
    }
    ~StateAtPost() override { engine::NotificationCenter::getInstance()->removeAllObservers(this); }

    // Copies the state while the notification is being delivered. Once the application's method
    // has returned, the later steps have run and their order can no longer be seen.
    void heard(engine::Ref*) {
        engine::Director* director = engine::Director::getInstance();
        heardCount++;
        listsDropped = UserInfo::sharedInfo()->getFriendListArray() == nullptr &&
                       UserInfo::sharedInfo()->getMessageBoxArray() == nullptr;
        animating = director->isAnimating();
        paused = director->isPaused();
        musicPlaying = engine::AudioEngine::getInstance()->isBackgroundMusicPlaying();
    }

    int heardCount = 0;
    bool listsDropped = false;
    bool animating = false;
    bool paused = false;
    bool musicPlaying = false;
};

// Ownership works as in countPosts(): the returned RefPtr holds the one reference left, and the
// watcher listens for as long as it lives.
engine::RefPtr<StateAtPost> watchPost(const char* name) {
    engine::RefPtr<StateAtPost> watcher(new StateAtPost(name));
    watcher->release();
    return watcher;
}

// The screens are told of the background after the cached lists are gone but while the
// engine still runs; and of the return only once the engine runs again and the music is back.
TEST_F(GameApplicationTest, TheScreensAreToldAtTheirPlaceInTheOrder) {
    // The landing screen is used because the music comes back there, which the last check relies
    // on.
    showScreen(MainLayer::create(-1));
    UserInfo::sharedInfo()->initFriendListArray();
    UserInfo::sharedInfo()->initMessageBoxArray();
    // Music has to be playing beforehand; otherwise the watcher couldn't tell that the post comes
    // ahead of the stop.
    audio()->playBackgroundMusic(GameApplication::kBackgroundMusic, true);
    engine::RefPtr<StateAtPost> background = watchPost(GameApplication::kAppDidEnterBackground);
    engine::RefPtr<StateAtPost> active = watchPost(GameApplication::kAppDidBecomeActive);

    app_.applicationDidEnterBackground();
    ASSERT_EQ(background->heardCount, 1);
    // Going to the background must not set off the notification meant for the return.
    EXPECT_EQ(active->heardCount, 0);
    EXPECT_TRUE(background->listsDropped);
    // Still animating, not paused and with music on: the stop of engine and sound follows the
    // post, so a screen can still act on it.
    EXPECT_TRUE(background->animating);
    EXPECT_FALSE(background->paused);
    EXPECT_TRUE(background->musicPlaying);

    app_.applicationWillEnterForeground();
    ASSERT_EQ(active->heardCount, 1);
    // The return must not repeat the background notification either, so this count stays at 1.
    EXPECT_EQ(background->heardCount, 1);
    EXPECT_TRUE(active->animating);
    EXPECT_FALSE(active->paused);
    EXPECT_TRUE(active->musicPlaying);
}

}  // namespace

// --- the resume answer ---

class ResumeAnswerTest : public GameApplicationTest {
protected:
    // A plain layer stands as the screen, so whatever turns up among its children was put there by
    // the application.
    void SetUp() override {
        GameApplicationTest::SetUp();
        screen_ = engine::Layer::create();
        showScreen(screen_);
    }

    // A successful resume answer as the reader delivers it; a negative number leaves the key out.
    static engine::Dictionary* answer(const char* day, int gold, int gem, const char* item, int popup = 0,
                                      const char* version = nullptr) {
        engine::Dictionary* dict = engine::Dictionary::create();
        dict->setObject(engine::Integer::create(1), "status");
        // The countdown is handed over as text; the application has to turn it into the number
        // 120.
        dict->setObject(engine::String::create("120"), "countdown");
        // Without a version the key is left out altogether, which is different from an empty
        // version.
        if (version) dict->setObject(engine::String::create(version), "version");
        dict->setObject(engine::Integer::create(popup), "popup");
        if (day) dict->setObject(engine::String::create(day), "dbid");
        if (gold >= 0) dict->setObject(engine::Integer::create(gold), "dbgold");
        if (gem >= 0) dict->setObject(engine::Integer::create(gem), "dbgem");
        if (item) dict->setObject(engine::String::create(item), "dbcgdid");
        return dict;
    }

    // Gives null both when no child has the tag and when the child found is of another class.
    LoginBonusLayer* popup() const {
        return dynamic_cast<LoginBonusLayer*>(screen_->getChildByTag(GameApplication::kTagLoginBonus));
    }

    engine::Layer* screen_ = nullptr;
};

TEST_F(ResumeAnswerTest, ABonusDayShowsThePopupWithTheFirstPositiveRewardAndCreditsCoinsAndGems) {
    struct Case {
        const char* day;
        int gold;
        int gem;
        const char* item;
        // 1 stands for coins, 2 for gems and 3 for an item. The first case offers 0 coins and 5
        // gems, so coins are passed over and it becomes type 2 with amount 5.
        int type;
        int amount;
        // Both balances are running totals over the cases. The item reward of the second case
        // leaves them at 0 and 5; the 100 coins of the third bring them to 100 and 5.
        long credit;
        long diamond;
    };
    // Each answer follows the one before; a day without a positive reward keeps the last one
    // and credits nothing.
    const Case cases[] = {
        {"3", 0, 5, "0", 2, 5, 0, 5},     {"2", 0, 0, "7", 3, 7, 0, 5},    {"1", 100, 0, "0", 1, 100, 100, 5},
        {"4", 0, 0, "0", 1, 100, 100, 5}, {"5", -1, -1, nullptr, 1, 100, 100, 5},
    };
    auto posts = countPosts(GameApplication::kResumeGameDidGetBonus);
    int expectedPosts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        app_.jsonManagerDidParseResumeGameWithDict(answer(c.day, c.gold, c.gem, c.item), nullptr, nullptr);
        ++expectedPosts;
        // The notification goes out for each bonus day, also for the last two cases, which bring
        // no positive reward.
        EXPECT_EQ(posts->count, expectedPosts);
        ASSERT_NE(popup(), nullptr);
        EXPECT_EQ(popup()->getParent(), screen_);
        EXPECT_EQ(popup()->getZOrder(), GameApplication::kZOrderPopup);
        EXPECT_EQ(app_.getDailyBonus().rewardType, c.type);
        EXPECT_EQ(app_.getDailyBonus().amount, c.amount);
        EXPECT_EQ(UserInfo::sharedInfo()->getCredit(), c.credit);
        EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), c.diamond);
        // Closes the popup before the next answer, since a popup still on the screen would keep a
        // second one from appearing.
        app_.loginBonusLayerDidClickClose();
        EXPECT_EQ(popup(), nullptr);
    }
}

TEST_F(ResumeAnswerTest, NoBonusDayMeansNoPopupAndAMissingDayReadsAsNone) {
    auto posts = countPosts(GameApplication::kResumeGameDidGetBonus);
    // The cast is needed because the loop's list takes one element type, and a bare nullptr would
    // not match the string pointers.
    for (const char* day : {"0", "-2", "", static_cast<const char*>(nullptr)}) {
        // Each answer offers 100 coins, 5 gems and an item, so the unchanged credit shows that the
        // day alone decides.
        app_.jsonManagerDidParseResumeGameWithDict(answer(day, 100, 5, "3"), nullptr, nullptr);
        EXPECT_EQ(popup(), nullptr);
    }
    EXPECT_EQ(posts->count, 0);
    EXPECT_EQ(UserInfo::sharedInfo()->getCredit(), 0);
    // The countdown is taken over from the answer even though there was no bonus.
    EXPECT_EQ(UserInfo::sharedInfo()->getWeeklyCountDownMinute(), 120);
}

TEST_F(ResumeAnswerTest, TwoQuickReturnsShowOnePopup) {
    // The first popup is left open on purpose, so the second answer finds it on the screen.
    app_.jsonManagerDidParseResumeGameWithDict(answer("2", 0, 2, "0"), nullptr, nullptr);
    app_.jsonManagerDidParseResumeGameWithDict(answer("3", 200, 0, "0"), nullptr, nullptr);
    int popups = 0;
    for (engine::Node* child : screen_->getChildren())
        if (dynamic_cast<LoginBonusLayer*>(child)) ++popups;
    EXPECT_EQ(popups, 1);
    // Both rewards are the server's now, so both count on the device.
    EXPECT_EQ(UserInfo::sharedInfo()->getCredit(), 200);
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 2);
}

TEST_F(ResumeAnswerTest, TheBonusPopupAndTheBackKeyQuestionCloseEachOnTheirOwn) {
    // The question goes up first and the popup after it, so both are children of the same screen
    // and are told apart by their tags.
    KeyPadDelegate* keys = KeyPadDelegate::create();
    keys->keyBackClicked();
    ASSERT_NE(screen_->getChildByTag(KeyPadDelegate::kTagBackKeyAlert), nullptr);
    app_.jsonManagerDidParseResumeGameWithDict(answer("1", 100, 0, "0"), nullptr, nullptr);
    ASSERT_NE(popup(), nullptr);
    // With the popup up the key asks nothing more.
    keys->keyBackClicked();
    int questions = 0;
    for (engine::Node* child : screen_->getChildren())
        if (child->getTag() == KeyPadDelegate::kTagBackKeyAlert) ++questions;
    EXPECT_EQ(questions, 1);
    app_.loginBonusLayerDidClickClose();
    EXPECT_EQ(popup(), nullptr);
    // Closing the popup must take away just the popup and leave the question standing.
    EXPECT_NE(screen_->getChildByTag(KeyPadDelegate::kTagBackKeyAlert), nullptr);
}

TEST_F(ResumeAnswerTest, ARefusedAnswerChangesNothing) {
    // An accepted answer comes first and sets the day to 1, so that a change by the refused one
    // would show.
    app_.jsonManagerDidParseResumeGameWithDict(answer("1", 100, 0, "0"), nullptr, nullptr);
    app_.loginBonusLayerDidClickClose();
    // Everything in it would have an effect if accepted: another day, 9 gems, the popup value and
    // a version. Its status is still 1, so the error text passed along with it is what marks it as
    // refused.
    engine::Dictionary* refused = answer("3", 0, 9, "0", 1, "9.99");
    app_.jsonManagerDidParseResumeGameWithDict(refused, nullptr, engine::String::create("no"));
    app_.jsonManagerDidFail(nullptr, "-1");
    EXPECT_EQ(popup(), nullptr);
    // Day 1 from the accepted answer has to remain, and not the 3 from the refused one.
    EXPECT_EQ(app_.getDailyBonus().day, 1);
    EXPECT_FALSE(app_.isUpdateAllowed());
    EXPECT_STREQ(UserInfo::sharedInfo()->getLatestAppVersion(), "");
    EXPECT_EQ(UserInfo::sharedInfo()->getDiamond(), 0);
}

TEST_F(ResumeAnswerTest, TheUpdatePromptIsNeverStackedAndUpdateClosesIt) {
    // The second call finds the prompt already on the screen and must not add another, so one
    // child is expected.
    app_.popAppUpdateAlert();
    app_.popAppUpdateAlert();
    ASSERT_EQ(screen_->getChildrenCount(), 1u);
    auto* prompt = dynamic_cast<HorizontalButtonsAlert*>(screen_->getChildren().back());
    ASSERT_NE(prompt, nullptr);
    // A loose node with the right tag is enough to act as the button, as it was never part of the
    // prompt and is told by its tag.
    engine::Node* update = engine::Node::create();
    update->setTag(GameApplication::kTagUpdateButton);
    app_.horizontalButtonsAlertDidClickButton(update, prompt);
    EXPECT_EQ(screen_->getChildrenCount(), 0u);
}
