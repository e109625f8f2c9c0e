/*
 * Sends CGNAPIDownloader's two requests, the game list and the click report, to a test server and
 * checks both directions. listAndWait() and clickAndWait() start a request and pump until nothing
 * is pending; the server's log then shows the form that was sent, and recorder_ shows what the
 * delegate was given. Forms and results are compared as exact text, so field order counts. The
 * fixture also collects the engine's log lines, to check what is written about an answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "CrossGameRecorder.h"
#include "CrossGameServer.h"
#include "crossgame/CGNAPIDownloader.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "support/EngineFixture.h"

using crossgame_testing::CrossGameRecorder;
using crossgame_testing::CrossGameServer;
using crossgame_testing::LoggedRequest;

namespace {

class CGNAPIDownloaderServerTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string why;
        // If the server cannot start, the fatal failure skips the test body and prints the reason.
        // TearDown still runs.
        ASSERT_TRUE(CrossGameServer::setUp(why)) << why;
        engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it has to be removed before the fixture is destroyed,
        // or a later log line would write into a dead object.
        engine::setLogSink(nullptr);
        CrossGameServer::tearDown();
        EngineFixture::TearDown();
    }

    static engine::String* text(const char* value) { return engine::String::create(value); }

    // The delegate is set before the request starts, so no answer can arrive without a receiver.
    // The result says whether the request came to an end, and callers assert it before reading the
    // recorder.
    bool listAndWait(const char* gameId = "N978", const char* lang = "jp") {
        CGNAPIDownloader* request = CGNAPIDownloader::create();
        request->setDelegate(&recorder_);
        request->getCGNInfo(text(gameId), text(lang));
        return CrossGameServer::pumpUntilIdle();
    }

    // The current game is fixed as N978 while the clicked game, type and language vary, so the two
    // game fields of the form cannot be mistaken for each other.
    bool clickAndWait(const char* clickGameId, int type, const char* lang = "en") {
        CGNAPIDownloader* request = CGNAPIDownloader::create();
        request->setDelegate(&recorder_);
        request->clickedButton(text("N978"), text(lang), text(clickGameId), type);
        return CrossGameServer::pumpUntilIdle();
    }

    // A function that returns a value cannot use a fatal assertion, so a wrong count is only
    // recorded. With no request at all, an empty one is returned instead of reading past the end.
    LoggedRequest onlyRequest() {
        std::vector<LoggedRequest> requests = CrossGameServer::requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? LoggedRequest{} : requests.back();
    }

    CrossGameRecorder recorder_;
    std::vector<std::string> logLines_;
};

TEST_F(CGNAPIDownloaderServerTest, GameListFormInItsOrder) {
    ASSERT_TRUE(listAndWait());
    LoggedRequest request = onlyRequest();
    EXPECT_EQ(request.method, "POST");
    // In this form device comes before lang, while the click report has lang fourth and device
    // eighth.
    EXPECT_EQ(request.body, std::string("api_user=wzrru_slubvuglncn&api_pass=") +
                                build_settings::kCrossGameApiPassword +
                                "&action=getCrossGame&device=android&lang=jp&gameId=N978");
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].operation, "didParseContent");
    EXPECT_EQ(recorder_.calls[0].message, "null");
    auto game = [](int n, int isNew) {
        std::string number = std::to_string(n);
        return R"({description:"The description of game )" + number + R"(.",gameId:"G00)" + number + R"(",icon:")" +
               CrossGameServer::iconURL(100 + n) + R"(",isInstall:0,isNew:)" + std::to_string(isNew) +
               R"(,link:"https://play.example.com/store/apps/details?id=com.example.game)" + number +
               R"(",name:"Game )" + number + R"(",packageName:"com.example.game)" + number + R"(",scheme:"game)" +
               number + R"(://"})";
    };
    EXPECT_EQ(recorder_.calls[0].result,
              "{gameList:[" + game(1, 1) + "," + game(2, 0) + "," + game(3, 1) +
                  R"(],status:1,uiText:{btnInstall:"Get",btnPlay:"Open",enable:1,footer:"More!",header:"Our Other Games"}})");
}

TEST_F(CGNAPIDownloaderServerTest, ClickReportFormInItsOrder) {
    struct Case {
        int type;
        const char* expectedType;
    };
    for (const Case& c : std::vector<Case>{{1, "1"}, {0, "0"}}) {
        SCOPED_TRACE(c.type);
        // Empties the server's log for each case, since onlyRequest() accepts exactly one request.
        ASSERT_TRUE(CrossGameServer::server().reset());
        recorder_.calls.clear();
        ASSERT_TRUE(clickAndWait("G002", c.type));
        LoggedRequest request = onlyRequest();
        EXPECT_EQ(CrossGameServer::fieldNames(request),
                  "api_user,api_pass,action,lang,currentGameId,clickGameId,type,device,udid");
        EXPECT_EQ(CrossGameServer::field(request, "action"), "clickCrossGameBtn");
        EXPECT_EQ(CrossGameServer::field(request, "lang"), "en");
        EXPECT_EQ(CrossGameServer::field(request, "currentGameId"), "N978");
        EXPECT_EQ(CrossGameServer::field(request, "clickGameId"), "G002");
        EXPECT_EQ(CrossGameServer::field(request, "type"), c.expectedType);
        EXPECT_EQ(CrossGameServer::field(request, "device"), "android");
        EXPECT_EQ(CrossGameServer::field(request, "udid"), crossgame_testing::kDeviceId);
        ASSERT_EQ(recorder_.calls.size(), 1u);
        EXPECT_EQ(recorder_.calls[0].operation, "didParseClicked");
        // The status is text here, although the server sends it as the number 1, as the logged
        // answer in AnswerLogIsBounded shows. In the list result it stays a number.
        EXPECT_EQ(recorder_.calls[0].result, R"({message:"Thank you.",status:"1"})");
        EXPECT_EQ(recorder_.calls[0].message, R"("Thank you.")");
    }
}

// Values from the server and the device cannot add fields: "&" and "=" arrive inside
// their own field.
TEST_F(CGNAPIDownloaderServerTest, ValuesArePercentEncoded) {
    // Makes the odd ID a game the server knows, since a click on an unknown one is refused.
    ASSERT_TRUE(CrossGameServer::configure(R"("games":[{"gameId":"G&type=0"}])"));
    ASSERT_TRUE(clickAndWait("G&type=0", 1, "en&x=1"));
    LoggedRequest request = onlyRequest();
    // Unencoded, the clicked ID would end at G and add a second type field, and the language would
    // add a field x. The unchanged list of names shows that neither happens.
    EXPECT_EQ(CrossGameServer::fieldNames(request),
              "api_user,api_pass,action,lang,currentGameId,clickGameId,type,device,udid");
    EXPECT_EQ(CrossGameServer::field(request, "clickGameId"), "G&type=0");
    EXPECT_EQ(CrossGameServer::field(request, "type"), "1");
    EXPECT_EQ(CrossGameServer::field(request, "lang"), "en&x=1");
    // The device ID has a space, an ampersand and an equals sign of its own. They must be sent as
    // %20, %26 and %3D, so a space is not written as a plus sign.
    EXPECT_NE(request.body.find("&udid=device%201%26udid%3Dx"), std::string::npos) << request.body;
}

TEST_F(CGNAPIDownloaderServerTest, ListWithoutTextsOrGames) {
    ASSERT_TRUE(CrossGameServer::configure(R"("ui_text":null,"game_list":false)"));
    ASSERT_TRUE(listAndWait());
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].result, "{status:1}");

    // Texts of the wrong type are left out just like null ones. An empty list is different from a
    // missing one: it is kept as gameList:[].
    ASSERT_TRUE(CrossGameServer::configure(R"("ui_text":"texts","game_list":true,"game_count":0)"));
    ASSERT_TRUE(listAndWait());
    // The recorder was not cleared in between, so it holds the answers of both lists.
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls[1].result, "{gameList:[],status:1}");
}

TEST_F(CGNAPIDownloaderServerTest, RefusalsAndFailures) {
    struct Case {
        const char* name;
        const char* kind;
        const char* fields;
        std::vector<std::string> operations;  // what the delegate receives
        std::string message;
    };
    // Three outcomes are told apart. A refusal by the server still reaches didParseContent, with a
    // null result and the server's message. A failed transfer or HTTP status gives didFail. An
    // answer that arrives but cannot be used as a list gives the delegate no call at all.
    const std::vector<Case> cases = {
        {"refused", "code", R"("code":0,"message":"Not today")", {"didParseContent"}, R"("Not today")"},
        {"HTTP failure", "status", R"("http_status":503)", {"didFail"}, ""},
        {"dropped connection", "drop", "", {"didFail"}, ""},
        {"empty body", "short", R"("length":0)", {}, ""},
        {"not JSON", "notjson", "", {}, ""},
        {"wrong types", "wrongshape", R"("variant":"flip_types")", {}, ""},
        {"array at the top", "wrongshape", R"("variant":"array")", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_.calls.clear();
        ASSERT_TRUE(CrossGameServer::server().fault("/request.do", c.kind, c.fields));
        ASSERT_TRUE(listAndWait());
        std::vector<std::string> operations;
        for (const auto& call : recorder_.calls) operations.push_back(call.operation);
        // Compares the whole list of calls, so the cases that expect silence also fail if anything
        // is delivered.
        EXPECT_EQ(operations, c.operations);
        if (!c.message.empty() && !recorder_.calls.empty()) {
            EXPECT_EQ(recorder_.calls[0].result, "null");
            EXPECT_EQ(recorder_.calls[0].message, c.message);
        }
    }
}

TEST_F(CGNAPIDownloaderServerTest, RefusedClickIsHandedOn) {
    ASSERT_TRUE(clickAndWait("NOPE", 1));
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].operation, "didParseClicked");
    // Unlike a refused list, whose result is null, a refused click passes on the whole answer,
    // with its status as text.
    EXPECT_EQ(recorder_.calls[0].result, R"({message:"No such game.",status:"5"})");
}

// The answer is logged from its start, cut to a bounded length; the form, which holds the
// password, never is.
TEST_F(CGNAPIDownloaderServerTest, AnswerLogIsBounded) {
    // The body has to be longer than kMaxLoggedAnswerBytes, or the cut would not show.
    std::string body(5000, 'x');
    ASSERT_TRUE(CrossGameServer::server().fault("/request.do", "raw", R"("body":")" + body + R"(")"));
    ASSERT_TRUE(listAndWait());
    ASSERT_TRUE(clickAndWait("G001", 0));
    std::vector<std::string> answers;
    for (const std::string& line : logLines_) {
        EXPECT_EQ(line.find(build_settings::kCrossGameApiPassword), std::string::npos) << line;
        // Searching backwards from position 0 can match only at the start, so this picks the lines
        // that begin with the prefix. The password check above it covers every line.
        if (line.rfind("res-> ", 0) == 0) answers.push_back(line);
    }
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], "res-> " + std::string(CGNAPIDownloader::kMaxLoggedAnswerBytes, 'x'));
    // The second request gets the normal answer, which is short enough to be logged whole.
    EXPECT_EQ(answers[1], R"(res-> {"status":1,"message":"Thank you."})");
}

TEST_F(CGNAPIDownloaderServerTest, DetachedRequestIsReadAndDropped) {
    CGNAPIDownloader* request = CGNAPIDownloader::create();
    request->setDelegate(&recorder_);
    request->getCGNInfo(text("N978"), text("jp"));
    // The delegate is removed after the request has started but before the pump runs. The server
    // still receives the request, but its answer must not reach the recorder.
    request->setDelegate(nullptr);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(recorder_.calls.empty());
    EXPECT_EQ(CrossGameServer::requests().size(), 1u);
}

TEST_F(CGNAPIDownloaderServerTest, NullArgumentsAreSentEmpty) {
    CGNAPIDownloader* request = CGNAPIDownloader::create();
    // Null pointers stand for empty text here: the request is still sent, with nothing in lang and
    // gameId. No delegate is set, so this also runs a request that has no receiver from the start.
    request->getCGNInfo(nullptr, nullptr);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    LoggedRequest logged = onlyRequest();
    EXPECT_EQ(CrossGameServer::field(logged, "lang"), "");
    EXPECT_EQ(CrossGameServer::field(logged, "gameId"), "");
}

}  // namespace
