#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "OperationCases.h"
#include "StandInServer.h"
#include "engine/base/Clock.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "server/JSONManager.h"
#include "server/RequestCommonValues.h"

namespace server_testing {

// One stand-in server per test program, started on first use, and the game's HTTP client
// pointed at it: its CA, its address and the form's common values kCommon* of
// OperationCases.h. Fixtures of any folder call connect() in SetUp and disconnect() in
// TearDown.
class StandInServerSession {
public:
    static constexpr auto kAnswerLimit = std::chrono::seconds(20);

    // `extraOptions` go to the server's command line (e.g. "--friends", "5000").
    static void start(const std::vector<std::string>& extraOptions = {}) {
        if (server_) return;
        server_ = new StandInServer;
        started_ = server_->start(build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword,
                                  extraOptions);
    }
    static void stop() {
        delete server_;
        server_ = nullptr;
    }
    static bool isStarted() { return server_ && started_; }
    static std::string errorText() { return server_ ? server_->errorText() : "the server was never started"; }

    // Forgets the server's game and points the client at it; false when either fails.
    static bool connect() {
        if (!isStarted() || !server_->reset()) return false;
        client()->setCABundlePath(server_->caBundlePath());
        JSONManager::setBaseURLForTesting(server_->baseURL());
        RequestCommonValues::setForTesting(RequestCommonValues::Values{
            build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword, kCommonLanguage,
            kCommonVersion, kCommonDeviceId});
        return true;
    }
    static void disconnect() {
        client()->reset();
        JSONManager::setBaseURLForTesting("");
        RequestCommonValues::setForTesting(std::nullopt);
        engine::WallClock::setSource(nullptr);
    }

    static engine::HttpClient* client() { return engine::HttpClient::getInstance(); }
    static StandInServer& server() { return *server_; }

    // Runs passes of the main loop until `done` holds, while the transfers take their real
    // time; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done, float dt = 1.0f / 60) {
        auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance()->mainLoop(dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    static inline StandInServer* server_ = nullptr;
    static inline bool started_ = false;
};

}  // namespace server_testing
