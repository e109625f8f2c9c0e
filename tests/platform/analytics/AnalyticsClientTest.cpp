/*
 * Makes calls on an analytics client and reads them back from its in-memory history or from the
 * log file it writes. Settings, session starts and events become records in one list, so a whole
 * run can be compared at once, order included. Each test builds its own client, so no history
 * carries over.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"

using analytics::AnalyticsClient;
using analytics::AnalyticsRecord;

namespace {

// A file that cannot be opened gives an empty string, which then fails the comparison.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string tempPath(const char* name) { return ::testing::TempDir() + name; }

TEST(AnalyticsClient, RecordsTheLaunchSequenceAndEventsInOrder) {
    AnalyticsClient client;
    client.setAppVersion("v_1_97");
    client.setDebugLogEnabled(false);
    // Values are kept as text: the number becomes "143", and the switches become "on" or "off".
    client.setSessionContinueSeconds(143);
    client.setSecureTransportEnabled(true);
    EXPECT_FALSE(client.isSessionStarted());
    client.startSession("ABCDEFGHIJKLMNOP1234");
    EXPECT_TRUE(client.isSessionStarted());
    client.logEvent("Click_Rate", {{"Section", "Add_Life_Button"}});
    // The last argument makes this a timed event, recorded under another name than a plain one.
    client.logEvent("Gameplay_Time_Spent", {{"Section", "Time_Spent"}}, true);
    client.endTimedEvent("Gameplay_Time_Spent");

    const std::vector<AnalyticsRecord> expected = {
        {"setAppVersion", "v_1_97", {}},
        {"setDebugLogEnabled", "off", {}},
        {"setSessionContinueSeconds", "143", {}},
        {"setSecureTransportEnabled", "on", {}},
        {"startSession", "****************1234", {}},
        {"logEvent", "Click_Rate", {{"Section", "Add_Life_Button"}}},
        {"logTimedEvent", "Gameplay_Time_Spent", {{"Section", "Time_Spent"}}},
        {"endTimedEvent", "Gameplay_Time_Spent", {}},
    };
    EXPECT_EQ(client.history(), expected);

    client.clearHistory();
    EXPECT_TRUE(client.history().empty());
}

TEST(AnalyticsClient, WritesOneLinePerCallToItsLogWithTheKeyMasked) {
    const std::string path = tempPath("analytics_log_test.txt");
    // Removes a leftover from an earlier run, so the comparison sees only the lines written below.
    std::remove(path.c_str());
    AnalyticsClient client;
    client.logEvent("before the log", {});
    client.setLogFile(path);
    client.startSession("SECRETKEY00000000XYZ");
    // The parameters come out sorted by name, Note before Section. The line break inside the value
    // is escaped, which keeps the record on one line.
    client.logEvent("Item_Used", {{"Section", "Cgd_ID_4"}, {"Note", "two\nlines \"quoted\""}});
    // From here on the first file must not grow, so the third event is missing from the expected
    // text.
    client.setLogFile("");
    client.logEvent("after the log", {});

    EXPECT_EQ(readFile(path),
              "startSession \"****************0XYZ\"\n"
              "logEvent \"Item_Used\" {\"Note\": \"two\\nlines \\\"quoted\\\"\", \"Section\": \"Cgd_ID_4\"}\n");
    EXPECT_EQ(readFile(path).find("SECRETKEY"), std::string::npos);
    std::remove(path.c_str());
}

TEST(AnalyticsClient, AnUnwritableLogFailsSilently) {
    AnalyticsClient client;
    client.setLogFile("/nonexistent-folder/analytics.log");
    client.logEvent("Click_Rate", {{"Section", "Play_Button"}});
    // The failed file costs only the log; the history still gets the call.
    ASSERT_EQ(client.history().size(), 1u);
    EXPECT_EQ(client.history()[0].value, "Click_Rate");
}

TEST(AnalyticsClient, KeysAreMaskedAllButTheirLastFourCharacters) {
    EXPECT_EQ(AnalyticsClient::maskKey("ABCDEFGHIJKLMNOPQRST"), "****************QRST");
    // Nine characters give five stars and the last four, while eight are hidden completely.
    EXPECT_EQ(AnalyticsClient::maskKey("ABCDEFGHI"), "*****FGHI");
    // Too short to show any of it.
    EXPECT_EQ(AnalyticsClient::maskKey("ABCDEFGH"), "********");
    EXPECT_EQ(AnalyticsClient::maskKey(""), "");
}

TEST(AnalyticsClient, TheHistoryKeepsTheNewestCallsWithinItsLimit) {
    AnalyticsClient client;
    // Five calls more than fit, so e0 to e4 drop out and e5 becomes the oldest.
    for (std::size_t i = 0; i < AnalyticsClient::kHistoryLimit + 5; ++i) client.logEvent("e" + std::to_string(i));
    std::vector<AnalyticsRecord> history = client.history();
    ASSERT_EQ(history.size(), AnalyticsClient::kHistoryLimit);
    EXPECT_EQ(history.front().value, "e5");
    EXPECT_EQ(history.back().value, "e" + std::to_string(AnalyticsClient::kHistoryLimit + 4));
}

TEST(AnalyticsClient, ControlCharactersNeverBreakALine) {
    // Six characters, three letters and three control codes. Each code is written as four hex
    // digits, the tab as 0009.
    AnalyticsRecord record{"logEvent", std::string("a\tb\rc\x01", 6), {}};
    EXPECT_EQ(record.toLine(), "logEvent \"a\\u0009b\\u000dc\\u0001\"");
}

}  // namespace
