#include "server/RequestCommonValues.h"

#include <utility>

#include "BuildSettings.h"
#include "core/AndroidBridge.h"
#include "core/Localization.h"

namespace {

std::optional<RequestCommonValues::Values>& testingValues() {
    static std::optional<RequestCommonValues::Values> values;
    return values;
}

// The platform answers null for an unset language or a missing Java method; the form then
// carries the field with an empty value rather than leaving it out.
std::string textOrEmpty(const char* text) { return text ? std::string(text) : std::string(); }

}  // namespace

std::string RequestCommonValues::apiUser() {
    return testingValues() ? testingValues()->apiUser : build_settings::kGameServerApiUser;
}

std::string RequestCommonValues::apiPassword() {
    return testingValues() ? testingValues()->apiPassword : build_settings::kGameServerApiPassword;
}

std::string RequestCommonValues::gameServerBaseURL() { return build_settings::kGameServerBaseUrl; }

std::string RequestCommonValues::requestLanguage() {
    return testingValues() ? testingValues()->requestLanguage : textOrEmpty(getRequestLanguage());
}

std::string RequestCommonValues::appVersionNumber() {
    return testingValues() ? testingValues()->appVersionNumber : textOrEmpty(AndroidBridge::getAppVersionNumOnly());
}

std::string RequestCommonValues::deviceId() {
    return testingValues() ? testingValues()->deviceId : textOrEmpty(AndroidBridge::getDeviceID());
}

void RequestCommonValues::setForTesting(std::optional<Values> values) { testingValues() = std::move(values); }
