#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "OperationCases.h"
#include "StandInServer.h"
#include "engine/base/Clock.h"
#include "engine/network/HttpClient.h"
#include "server/JSONManager.h"
#include "server/RequestCommonValues.h"
#include "support/EngineFixture.h"

namespace server_testing {

// A request object that tells when it is destroyed.
class WatchedJSONManager : public JSONManager {
public:
    static WatchedJSONManager* create(bool* destroyed) {
        auto* manager = engine::createAutoreleased<WatchedJSONManager>();
        manager->destroyed_ = destroyed;
        return manager;
    }
    ~WatchedJSONManager() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// The engine with the HTTP client pointed at one stand-in server per test program, reset
// before every test; the form's common values are fixed to kCommon* of OperationCases.h.
class StandInServerFixture : public testing_support::EngineFixture {
protected:
    static constexpr auto kAnswerLimit = std::chrono::seconds(20);

    static void SetUpTestSuite() {
        if (!server_) {
            server_ = new StandInServer;
            started_ = server_->start(build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword);
        }
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(started_) << server_->errorText();
        ASSERT_TRUE(server_->reset());
        client()->setCABundlePath(server_->caBundlePath());
        JSONManager::setBaseURLForTesting(server_->baseURL());
        RequestCommonValues::setForTesting(RequestCommonValues::Values{
            build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword, kCommonLanguage,
            kCommonVersion, kCommonDeviceId});
    }

    void TearDown() override {
        client()->reset();
        JSONManager::setBaseURLForTesting("");
        RequestCommonValues::setForTesting(std::nullopt);
        engine::WallClock::setSource(nullptr);
        EngineFixture::TearDown();
    }

    static engine::HttpClient* client() { return engine::HttpClient::getInstance(); }
    static StandInServer& server() { return *server_; }

    // Runs passes of the main loop until `done` holds, while the transfers take their real
    // time; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends one operation on a new request object and waits for its one callback.
    bool sendAndWait(const std::function<void(JSONManager*)>& send, RecordingDelegate& delegate) {
        std::size_t before = delegate.calls.size();
        JSONManager* manager = JSONManager::create();
        manager->setDelegate(&delegate);
        send(manager);
        return pumpUntil([&] { return delegate.calls.size() > before && client()->getPendingCount() == 0; });
    }

    // A guest login, which makes the player 10001 on a freshly reset server.
    bool loginAsGuest(RecordingDelegate& delegate) {
        return sendAndWait([](JSONManager* m) { m->loginWithInfo(nullptr, nullptr); }, delegate);
    }

    static inline StandInServer* server_ = nullptr;
    static inline bool started_ = false;
};

}  // namespace server_testing
