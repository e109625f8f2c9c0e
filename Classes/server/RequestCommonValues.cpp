#include "server/RequestCommonValues.h"

#include <utility>

namespace {

std::optional<RequestCommonValues::Values>& testingValues() {
    static std::optional<RequestCommonValues::Values> values;
    return values;
}

// Not wired yet: the build-settings header and the application core's language and
// platform-bridge lookups are not in the tree at this point, so these answer as a
// platform that supplies nothing would (every field then goes out empty).
RequestCommonValues::Values platformValues() { return RequestCommonValues::Values{}; }
std::string buildBaseURL() { return std::string(); }

RequestCommonValues::Values values() {
    if (testingValues()) return *testingValues();
    return platformValues();
}

}  // namespace

std::string RequestCommonValues::apiUser() { return values().apiUser; }
std::string RequestCommonValues::apiPassword() { return values().apiPassword; }
std::string RequestCommonValues::gameServerBaseURL() { return buildBaseURL(); }
std::string RequestCommonValues::requestLanguage() { return values().requestLanguage; }
std::string RequestCommonValues::appVersionNumber() { return values().appVersionNumber; }
std::string RequestCommonValues::deviceId() { return values().deviceId; }

void RequestCommonValues::setForTesting(std::optional<Values> values) { testingValues() = std::move(values); }
