#include "StandInServer.h"

#include <spawn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/HttpTransfer.h"
#include "support/ChildProcess.h"

extern char** environ;

namespace server_testing {

namespace {

constexpr int kStartLimitMilliseconds = 30000;
constexpr auto kExitLimit = std::chrono::milliseconds(5000);

std::string scriptPath() { return std::string(PROJECT_SOURCE_DIR) + "/tools/stand_in_server/server.py"; }

std::string text(const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

rapidjson::Document failedControl(const std::string& why) {
    rapidjson::Document answer;
    answer.SetObject();
    answer.AddMember("ok", false, answer.GetAllocator());
    answer.AddMember("error", rapidjson::Value(why.c_str(), answer.GetAllocator()), answer.GetAllocator());
    return answer;
}

}  // namespace

StandInServer::~StandInServer() { stop(); }

bool StandInServer::start(const std::string& apiUser, const std::string& apiPassword,
                          const std::vector<std::string>& extraOptions) {
    signal(SIGPIPE, SIG_IGN);
    int output[2];
    if (pipe(output) != 0) {
        error_ = "no pipe";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);

    std::vector<std::string> arguments = {"python3", scriptPath(), "--api-user", apiUser, "--port", "0"};
    arguments.insert(arguments.end(), extraOptions.begin(), extraOptions.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    // The password goes through the environment, not the command line that others can read.
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        if (std::strncmp(*entry, "STAND_IN_API_PASS=", 18) != 0) environment.emplace_back(*entry);
    }
    environment.push_back("STAND_IN_API_PASS=" + apiPassword);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    int spawned = posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    fromServer_ = output[0];
    if (spawned != 0) {
        pid_ = -1;
        error_ = "python3 could not be started";
        return false;
    }
    return readReadyLine();
}

bool StandInServer::readReadyLine() {
    std::string failure;
    std::string line =
        testing_support::readFirstLine(fromServer_, std::chrono::milliseconds(kStartLimitMilliseconds), failure);
    if (line.empty()) {
        error_ = "the stand-in server " + failure;
        return false;
    }
    char ca[400] = {};
    if (std::sscanf(line.c_str(), "READY port=%d ca=%399s", &port_, ca) != 2) {
        error_ = "unexpected first line from the stand-in server: " + line;
        return false;
    }
    caPath_ = ca;
    return true;
}

void StandInServer::stop() {
    if (fromServer_ >= 0) close(fromServer_);
    fromServer_ = -1;
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        testing_support::awaitExit(pid_, kExitLimit);
        pid_ = -1;
    }
}

rapidjson::Document StandInServer::control(const std::string& requestJson) {
    std::atomic<bool> abort{false};
    engine::HttpTransfer transfer(abort);
    engine::HttpTransfer::Order order;
    order.method = engine::HttpRequest::Method::Post;
    order.url = baseURL() + "/__control";
    order.body.assign(requestJson.begin(), requestJson.end());
    order.headers = {"Content-Type: application/json"};
    engine::HttpTransfer::Settings settings;
    settings.caBundlePath = caPath_;
    settings.readTimeoutSeconds = 20;
    engine::HttpTransfer::Outcome outcome = transfer.perform(order, settings);
    if (!outcome.completed) return failedControl("control transfer failed: " + outcome.errorText);
    rapidjson::Document answer;
    answer.Parse(outcome.body.data(), outcome.body.size());
    if (answer.HasParseError() || !answer.IsObject()) return failedControl("control answer is not an object");
    return answer;
}

namespace {

bool isOk(const rapidjson::Document& answer) {
    auto ok = answer.FindMember("ok");
    return ok != answer.MemberEnd() && ok->value.IsBool() && ok->value.GetBool();
}

}  // namespace

bool StandInServer::reset() { return isOk(control(R"({"op":"reset"})")); }

bool StandInServer::fault(const std::string& path, const std::string& kind, const std::string& fields, int count) {
    std::string request = R"({"op":"fault","path":")" + path + R"(","kind":")" + kind +
                          R"(","count":)" + std::to_string(count) + (fields.empty() ? "" : "," + fields) + "}";
    return isOk(control(request));
}

std::vector<LoggedRequest> StandInServer::log(const std::string& path) {
    std::string request = path.empty() ? R"({"op":"log"})" : R"({"op":"log","path":")" + path + R"("})";
    rapidjson::Document answer = control(request);
    std::vector<LoggedRequest> requests;
    auto list = answer.FindMember("requests");
    if (list == answer.MemberEnd() || !list->value.IsArray()) return requests;
    for (const rapidjson::Value& entry : list->value.GetArray()) {
        if (!entry.IsObject()) continue;
        LoggedRequest logged;
        if (entry.HasMember("method")) logged.method = text(entry["method"]);
        if (entry.HasMember("path")) logged.path = text(entry["path"]);
        if (entry.HasMember("content_type")) logged.contentType = text(entry["content_type"]);
        if (entry.HasMember("body")) logged.body = text(entry["body"]);
        if (entry.HasMember("fault")) logged.fault = text(entry["fault"]);
        if (entry.HasMember("fields") && entry["fields"].IsArray()) {
            for (const rapidjson::Value& pair : entry["fields"].GetArray()) {
                if (pair.IsArray() && pair.Size() == 2) logged.fields.emplace_back(text(pair[0]), text(pair[1]));
            }
        }
        requests.push_back(std::move(logged));
    }
    return requests;
}

}  // namespace server_testing
