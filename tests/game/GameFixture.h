#pragma once

#include <string>
#include <vector>

#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Layer.h"
#include "engine/input/MenuItem.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "game/GameRandom.h"
#include "game/KeyBoard3Delegate.h"
#include "game/PombleDelegate.h"
#include "game/TopBarDelegate.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace game_testing {

// What the stand-in play screen was told, in order ("onFinish", "key 2", ...). It lives in
// the fixture, so it outlives the scene the fixture tears down.
struct ScreenLog {
    std::vector<std::string> calls;
    std::vector<engine::Node*> landedPieces;
    bool giveNoPauseBoard = false;

    std::size_t count(const std::string& call) const {
        std::size_t n = 0;
        for (const std::string& c : calls) n += c == call;
        return n;
    }
};

// The play screen as the pieces see it: the parent of the board, the keyboard and the top bar.
class FakePlayScreen : public engine::Layer, public PombleDelegate, public KeyBoard3Delegate, public TopBarDelegate {
public:
    static FakePlayScreen* create(ScreenLog* log) {
        auto* screen = engine::createAutoreleased<FakePlayScreen>();
        if (screen) screen->log_ = log;
        return screen;
    }

    void lastDropFinishedCallBack(engine::Node* piece) override {
        log_->calls.push_back("landed");
        log_->landedPieces.push_back(piece);
    }
    void objectsCallback(engine::Ref* sender, int value) override {
        auto* item = dynamic_cast<engine::Node*>(sender);
        log_->calls.push_back("key " + std::to_string(item ? item->getTag() : -1) + " value " + std::to_string(value));
    }
    void showWarning() override { log_->calls.push_back("showWarning"); }
    void hideWarning() override { log_->calls.push_back("hideWarning"); }
    void playWarningSound() override { log_->calls.push_back("playWarningSound"); }
    void pauseWarningSound() override { log_->calls.push_back("pauseWarningSound"); }
    void onFinish() override { log_->calls.push_back("onFinish"); }
    engine::Layer* createPauseBoard(bool openOnHowToPlay) override {
        log_->calls.push_back(openOnHowToPlay ? "pauseBoard howToPlay" : "pauseBoard");
        return log_->giveNoPauseBoard ? nullptr : engine::Layer::create();
    }

private:
    ScreenLog* log_ = nullptr;
};

// A running scene holding the stand-in play screen, the game's resources on the search
// path, a fresh profile (sound on, no tutorial), silence and a fixed random seed.
class GameFixture : public testing_support::EngineFixture {
protected:
    static constexpr unsigned kSeed = 20240611;

    void SetUp() override {
        EngineFixture::SetUp();
        engine::KeyValueStore::getInstance()->setFilePath(settings_.file("settings.json"));
        engine::FileUtils::getInstance()->addSearchPath(PROJECT_SOURCE_DIR "/assets");
        UserInfo::resetForTesting();
        engine::AudioEngine::getInstance()->reset();
        GameRandom::setSeedForTesting(kSeed);
        runScene();
        screen = FakePlayScreen::create(&log);
        director()->getRunningScene()->addChild(screen);
    }

    void TearDown() override {
        EngineFixture::TearDown();
        GameRandom::clearSeedForTesting();
        UserInfo::resetForTesting();
        engine::AudioEngine::getInstance()->reset();
    }

    // Passes of 1/60 s until `seconds` have gone by (rounded to whole frames).
    static void run(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }

    static std::string pictureOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getPictureName() : "";
    }

    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> sounds;
        for (const auto& call : engine::AudioEngine::getInstance()->history()) {
            if (call.operation == "playEffect") sounds.push_back(call.file);
        }
        return sounds;
    }

    ScreenLog log;
    FakePlayScreen* screen = nullptr;

private:
    testing_support::TempFolder settings_;
};

}  // namespace game_testing
