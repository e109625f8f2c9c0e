#pragma once

#include <stdlib.h>
#include <time.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace uikit_testing {

// What the UI kit's tests need around the headless engine: the app's own assets, a
// key-value store of its own, a new player profile (sound on), English texts, silence, a
// fixed random seed and the local time zone UTC.
class UiKitEnvironment {
public:
    static constexpr unsigned kSeed = 20240310;

    void setUp() {
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->addSearchPath(std::string(PROJECT_SOURCE_DIR) + "/assets", true);
        engine::KeyValueStore::getInstance()->setFilePath(temp_.file("UserDefault.json"));
        UserInfo::resetForTesting();
        resetLocalizationTable();
        setLanguage(kLanguageEnglish);
        engine::AudioEngine::getInstance()->reset();
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        std::srand(kSeed);
    }

    void tearDown() {
        engine::WallClock::setSource({});
        UserInfo::resetForTesting();
        resetLocalizationTable();
        engine::AudioEngine::getInstance()->reset();
        engine::KeyValueStore::getInstance()->setFilePath("");
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
    }

private:
    testing_support::TempFolder temp_;
    std::vector<std::string> savedSearchPaths_;
};

// A running scene (a new one when none runs) holding one more full-window layer: with a
// new scene, the current screen. The switch to a new scene drains the autorelease pool.
inline engine::Layer* addScreenToRunningScene() {
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        scene = engine::Scene::create();
        director->runWithScene(scene);
        director->mainLoop(0);
    }
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    return screen;
}

// The headless engine in the UI kit's environment, for one test.
class UiKitFixture : public testing_support::EngineFixture {
public:
    static constexpr unsigned kSeed = UiKitEnvironment::kSeed;

protected:
    void SetUp() override {
        EngineFixture::SetUp();
        environment_.setUp();
    }

    void TearDown() override {
        EngineFixture::TearDown();
        environment_.tearDown();
    }

    static engine::Layer* runScreen() { return addScreenToRunningScene(); }

    // The local clock (UTC here) stands still at that time of 10 March 2024.
    static void setClock(int hour, int minute, int second) {
        std::tm at{};
        at.tm_year = 2024 - 1900;
        at.tm_mon = 2;
        at.tm_mday = 10;
        at.tm_hour = hour;
        at.tm_min = minute;
        at.tm_sec = second;
        engine::WallClock::setFixed(::timegm(&at));
    }

    static void switchSoundOff() {
        if (UserInfo::sharedInfo()->isBackgroundMusicPlaying()) UserInfo::sharedInfo()->triggerBackgroundMusicOnOff();
        engine::AudioEngine::getInstance()->clearHistory();
    }

    // How often the click sound started since the last clear.
    static int clickSounds() {
        int count = 0;
        for (const auto& call : engine::AudioEngine::getInstance()->history())
            if (call.operation == "playEffect" && call.file == "sfx_UI_btn.wav") ++count;
        return count;
    }

private:
    UiKitEnvironment environment_;
};

}  // namespace uikit_testing
