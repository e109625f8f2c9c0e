/*
 * Passes the game's events to the shared analytics client, copying each engine dictionary into the
 * client's own parameter type on the way. startSession sets the client's options before it opens
 * the session, and the event calls ignore a null name.
 */
#include "core/GameAnalytics.h"

#include "BuildSettings.h"
#include "analytics/AnalyticsClient.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace {

constexpr int kSessionContinueSeconds = 143;

// Null gives empty parameters, and an entry whose value is not an engine string is left out
// without notice.
analytics::EventParams toParams(engine::Dictionary* params) {
    analytics::EventParams out;
    if (!params) return out;
    for (const auto& entry : *params)
        if (auto* text = dynamic_cast<engine::String*>(entry.second)) out[entry.first] = text->getString();
    return out;
}

}  // namespace

void GameAnalytics::startSession() {
    auto& client = analytics::AnalyticsClient::shared();
    client.setAppVersion(build_settings::kAnalyticsAppVersion);
    client.setDebugLogEnabled(false);
    client.setSessionContinueSeconds(kSessionContinueSeconds);
    client.setSecureTransportEnabled(true);
    client.startSession(build_settings::kAnalyticsAppKey);
}

void GameAnalytics::logEvent(const char* name, engine::Dictionary* params) {
    if (name) analytics::AnalyticsClient::shared().logEvent(name, toParams(params));
}

void GameAnalytics::logTimedEvent(const char* name, engine::Dictionary* params) {
    // The last argument marks the event as timed; endTimedEvent closes it by the same name.
    if (name) analytics::AnalyticsClient::shared().logEvent(name, toParams(params), true);
}

void GameAnalytics::endTimedEvent(const char* name) {
    if (name) analytics::AnalyticsClient::shared().endTimedEvent(name);
}

engine::Dictionary* GameAnalytics::sectionParams(const char* section) {
    auto* params = engine::Dictionary::create();
    // A null section is stored as empty text, so the key is present either way.
    params->setObject(engine::String::create(section ? section : ""), "Section");
    return params;
}
