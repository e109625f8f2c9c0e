/*
 * Calls the static GameAnalytics methods and compares what the shared AnalyticsClient recorded,
 * call by call, with the expected records. A record holds the operation, its value and the
 * parameters left after filtering. The client is one object for the whole process, so its history
 * is cleared around each test.
 */
#include "core/GameAnalytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "analytics/AnalyticsClient.h"
#include "engine/base/Bool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Double.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"

namespace {

using analytics::AnalyticsClient;
using analytics::AnalyticsRecord;

class GameAnalyticsTest : public ::testing::Test {
protected:
    // Records left by code that ran earlier in the process would otherwise break the comparisons
    // of the whole history.
    void SetUp() override { AnalyticsClient::shared().clearHistory(); }
    void TearDown() override {
        AnalyticsClient::shared().clearHistory();
        // Frees the dictionaries and values the test made with create(), which wait in the
        // autorelease pool.
        engine::AutoreleasePool::shared().drain();
    }

    static std::vector<AnalyticsRecord> history() { return AnalyticsClient::shared().history(); }
};

TEST_F(GameAnalyticsTest, SessionStartsWithItsFiveCallsInOrder) {
    GameAnalytics::startSession();
    // The client records the key only in masked form, so the expected record is built with the
    // same maskKey().
    const std::string key = build_settings::kAnalyticsAppKey;
    std::vector<AnalyticsRecord> expected = {
        {"setAppVersion", build_settings::kAnalyticsAppVersion, {}},
        {"setDebugLogEnabled", "off", {}},
        {"setSessionContinueSeconds", "143", {}},
        {"setSecureTransportEnabled", "on", {}},
        {"startSession", AnalyticsClient::maskKey(key), {}},
    };
    EXPECT_EQ(history(), expected);
    EXPECT_TRUE(AnalyticsClient::shared().isSessionStarted());
    // The key itself is kept nowhere in what the client records.
    for (const AnalyticsRecord& record : history()) EXPECT_EQ(record.toLine().find(key), std::string::npos);
}

TEST_F(GameAnalyticsTest, EventParametersKeepOnlyStringValues) {
    // One value of each kind: the filter goes by type and not by content, so the empty string
    // stays while the numbers, the flag and the nested dictionary are dropped.
    auto* params = engine::Dictionary::create();
    params->setObject(engine::String::create("Add_Life_Button"), "Section");
    params->setObject(engine::String::create(""), "Empty");
    params->setObject(engine::Integer::create(7), "Count");
    params->setObject(engine::Double::create(0.5), "Ratio");
    params->setObject(engine::Bool::create(true), "Flag");
    params->setObject(engine::Dictionary::create(), "Nested");
    GameAnalytics::logEvent("Click_Rate", params);
    std::vector<AnalyticsRecord> expected = {
        {"logEvent", "Click_Rate", {{"Section", "Add_Life_Button"}, {"Empty", ""}}},
    };
    EXPECT_EQ(history(), expected);
}

TEST_F(GameAnalyticsTest, TimedEventsStartWithParametersAndEndWithout) {
    GameAnalytics::logTimedEvent("Gameplay_Time_Spent", GameAnalytics::sectionParams("Time_Spent"));
    GameAnalytics::endTimedEvent("Gameplay_Time_Spent");
    GameAnalytics::logEvent("Item_Used", GameAnalytics::sectionParams("Cgd_ID_3"));
    // Null parameters are allowed: the event is still recorded, with an empty parameter list.
    GameAnalytics::logEvent("No_Params", nullptr);
    std::vector<AnalyticsRecord> expected = {
        {"logTimedEvent", "Gameplay_Time_Spent", {{"Section", "Time_Spent"}}},
        {"endTimedEvent", "Gameplay_Time_Spent", {}},
        {"logEvent", "Item_Used", {{"Section", "Cgd_ID_3"}}},
        {"logEvent", "No_Params", {}},
    };
    EXPECT_EQ(history(), expected);
}

TEST_F(GameAnalyticsTest, NamelessCallsAreDropped) {
    // A null name drops the call whether or not parameters come with it.
    GameAnalytics::logEvent(nullptr, GameAnalytics::sectionParams("x"));
    GameAnalytics::logTimedEvent(nullptr, nullptr);
    GameAnalytics::endTimedEvent(nullptr);
    EXPECT_TRUE(history().empty());
    // A null section still gives a dictionary with its one key, holding an empty string, so
    // callers can pass the result on unchecked.
    auto* params = GameAnalytics::sectionParams(nullptr);
    EXPECT_EQ(params->count(), 1u);
    EXPECT_EQ(params->valueForKey("Section"), "");
}

}  // namespace
