#include "StandInServer.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "network/HttpTransfer.h"

namespace server_testing {

namespace {

std::string scriptPath() { return std::string(PROJECT_SOURCE_DIR) + "/tools/stand_in_server/server.py"; }

// A value that is not a string becomes an empty string. The explicit length keeps text with
// embedded null characters whole.
std::string text(const rapidjson::Value& value) {
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// Has the same shape as a refusal from the server, so callers test "ok" and need no second error
// path. Passing the allocator copies the text, which must outlive `why`.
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
    // Port 0 lets the system pick a free port; the real number comes back in the ready line. The
    // password travels in the environment, not in the argument list.
    std::vector<std::string> arguments = {"python3", scriptPath(), "--api-user", apiUser, "--port", "0"};
    arguments.insert(arguments.end(), extraOptions.begin(), extraOptions.end());
    if (!child_.start(arguments, {"STAND_IN_API_PASS=" + apiPassword})) {
        error_ = "stand-in game server: " + child_.errorText();
        return false;
    }
    char ca[400] = {};
    const std::string& line = child_.readyLine();
    // Both values must be read, hence 2. A line "READY port=4711 ca=/tmp/ca.pem" gives port 4711
    // and that path; the width 399 leaves the last byte of the buffer for the terminating null.
    if (std::sscanf(line.c_str(), "READY port=%d ca=%399s", &port_, ca) != 2) {
        error_ = "unexpected first line from the stand-in server: " + line;
        return false;
    }
    caPath_ = ca;
    return true;
}

void StandInServer::stop() { child_.stop(); }

// Blocks the calling thread until the transfer ends. Nothing sets `abort`, so a silent server is
// given up through the read timeout. The result is an object in every case, which isOk() and log()
// rely on when they call FindMember.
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

// A missing or non-boolean "ok" counts as failure.
bool isOk(const rapidjson::Document& answer) {
    auto ok = answer.FindMember("ok");
    return ok != answer.MemberEnd() && ok->value.IsBool() && ok->value.GetBool();
}

}  // namespace

bool StandInServer::reset() { return isOk(control(R"({"op":"reset"})")); }

bool StandInServer::fault(const std::string& path, const std::string& kind, const std::string& fields, int count) {
    // `fields` is pasted in as bare members, with a comma only when there are some: "/playGame"
    // and "drop" alone give {"op":"fault","path":"/playGame","kind":"drop","count":1}.
    std::string request = R"({"op":"fault","path":")" + path + R"(","kind":")" + kind +
                          R"(","count":)" + std::to_string(count) + (fields.empty() ? "" : "," + fields) + "}";
    return isOk(control(request));
}

std::vector<LoggedRequest> StandInServer::log(const std::string& path) {
    std::string request = path.empty() ? R"({"op":"log"})" : R"({"op":"log","path":")" + path + R"("})";
    rapidjson::Document answer = control(request);
    std::vector<LoggedRequest> requests;
    auto list = answer.FindMember("requests");
    // A failed control request also ends here, as an empty list.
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
                // Form fields arrive as two-element arrays, which keeps their order and repeated
                // names.
                if (pair.IsArray() && pair.Size() == 2) logged.fields.emplace_back(text(pair[0]), text(pair[1]));
            }
        }
        requests.push_back(std::move(logged));
    }
    return requests;
}

}  // namespace server_testing
