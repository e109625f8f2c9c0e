#pragma once

#include "server/RapidJsonDocument.h"
#include "support/ChildProcess.h"

#include <string>
#include <utility>
#include <vector>

namespace server_testing {

// One request as the stand-in server logged it.
struct LoggedRequest {
    std::string method;
    std::string path;
    std::string contentType;
    std::string body;
    std::vector<std::pair<std::string, std::string>> fields;
    std::string fault;
};

// The local stand-in game server (tools/stand_in_server/server.py) as a child process,
// with its control operations. Control requests go straight through a transfer of their
// own on the calling thread, never through the HTTP client the tests watch.
class StandInServer {
public:
    StandInServer() = default;
    ~StandInServer();
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    // Starts the server with the API credentials it must demand, plus any extra options;
    // false with errorText() when it does not come up within a bounded time.
    bool start(const std::string& apiUser, const std::string& apiPassword,
               const std::vector<std::string>& extraOptions = {});
    void stop();
    const std::string& errorText() const { return error_; }

    int port() const { return port_; }
    const std::string& caBundlePath() const { return caPath_; }
    std::string baseURL() const { return "https://localhost:" + std::to_string(port_); }

    // Sends one control operation (a JSON object text); the answer, or an object with
    // "ok": false when the control request itself failed.
    rapidjson::Document control(const std::string& requestJson);
    bool reset();
    // A fault for the next `count` requests of `path`; `fields` is more JSON members,
    // e.g. R"("http_status":500)".
    bool fault(const std::string& path, const std::string& kind, const std::string& fields = "", int count = 1);
    std::vector<LoggedRequest> log(const std::string& path = "");

private:
    testing_support::ChildServer child_;
    int port_ = 0;
    std::string caPath_;
    std::string error_;
};

}  // namespace server_testing
