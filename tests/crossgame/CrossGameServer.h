#pragma once

#include <cstdlib>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BuildSettings.h"
#include "crossgame/CGNAPIDownloader.h"
#include "crossgame/CrossGameNetwork.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "server/RequestCommonValues.h"
#include "server/StandInServer.h"

namespace crossgame_testing {

using server_testing::LoggedRequest;

inline const char* const kDeviceId = "device 1&udid=x";

// The stand-in server with the build's cross-game credentials, one per test program, and
// the cross-game client and panel pointed at it afresh for every test.
class CrossGameServer {
public:
    static constexpr auto kAnswerLimit = std::chrono::seconds(20);

    // Stopped when the test program exits.
    static server_testing::StandInServer& server() {
        static server_testing::StandInServer instance;
        static bool started = [] {
            // The password goes to the child through the environment, never its command line.
            setenv("STAND_IN_CGN_API_PASS", build_settings::kCrossGameApiPassword, 1);
            bool ok = instance.start(build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword);
            unsetenv("STAND_IN_CGN_API_PASS");
            return ok;
        }();
        startedOk() = started;
        return instance;
    }

    // False with the reason in `why` when the server did not come up or cannot be reset.
    static bool setUp(std::string& why) {
        server_testing::StandInServer& stand_in = server();
        if (!startedOk() || !stand_in.reset()) {
            why = stand_in.errorText();
            return false;
        }
        engine::HttpClient::getInstance()->setCABundlePath(stand_in.caBundlePath());
        CGNAPIDownloader::setBaseURLForTesting(stand_in.baseURL());
        RequestCommonValues::setForTesting(RequestCommonValues::Values{"", "", "", "", kDeviceId});
        CrossGameNetwork::sharedInstance()->resetForTesting();
        return true;
    }

    static void tearDown() {
        CrossGameNetwork::sharedInstance()->resetForTesting();
        engine::HttpClient::getInstance()->reset();
        CGNAPIDownloader::setBaseURLForTesting("");
        RequestCommonValues::setForTesting(std::nullopt);
    }

    // Runs passes of the main loop while the transfers take their real time, until `done`
    // holds; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static bool idle() { return engine::HttpClient::getInstance()->getPendingCount() == 0; }
    static bool pumpUntilIdle() { return pumpUntil(idle); }

    // The control operation "cross_game" with these members, e.g. R"("game_count":7)".
    static bool configure(const std::string& members) {
        rapidjson::Document answer = server().control(R"({"op":"cross_game",)" + members + "}");
        auto ok = answer.FindMember("ok");
        return ok != answer.MemberEnd() && ok->value.IsBool() && ok->value.GetBool();
    }

    static std::vector<LoggedRequest> requests() { return server().log("/request.do"); }

    // The names of a form's fields in the order sent, "a,b,c".
    static std::string fieldNames(const LoggedRequest& request) {
        std::string names;
        for (const auto& field : request.fields) names += (names.empty() ? "" : ",") + field.first;
        return names;
    }

    static std::string field(const LoggedRequest& request, const std::string& name) {
        for (const auto& entry : request.fields)
            if (entry.first == name) return entry.second;
        return "(absent)";
    }

    static std::string iconURL(int number) {
        return server().baseURL() + "/pictures/avatar-" + std::to_string(number) + ".png";
    }

private:
    static bool& startedOk() {
        static bool ok = false;
        return ok;
    }
};

}  // namespace crossgame_testing
