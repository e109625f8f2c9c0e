#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "OperationCases.h"
#include "RecordingDelegate.h"
#include "StandInServerFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "server/RequestForm.h"

using server_testing::DelegateCall;
using server_testing::Fields;
using server_testing::LoggedRequest;
using server_testing::operationCases;
using server_testing::RecordingDelegate;
using server_testing::StandInServer;
using server_testing::WatchedJSONManager;

namespace {

// Goes through the machine's own time zone, so a clock fixed to the result reads as the same local
// date and time wherever the tests run. The fields of tm are offset: 2024 and May become 124 and
// 4.
std::time_t localTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // Leaves it to mktime to find out whether daylight saving applies; a 0 here would move summer
    // times by an hour in zones that use it.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// Gives an empty set for null or for anything but a dictionary, so a wrong type shows up as
// missing keys rather than as a crash.
std::set<std::string> keysOf(const engine::Ref* object) {
    std::set<std::string> keys;
    if (auto* dictionary = dynamic_cast<const engine::Dictionary*>(object)) {
        for (const auto& entry : *dictionary) keys.insert(entry.first);
    }
    return keys;
}

// The array stays owned by the call: the pointer is good as long as that call is kept. Null if the
// answer was not an array.
engine::Array* arrayOf(const DelegateCall& call) { return dynamic_cast<engine::Array*>(call.object.get()); }

engine::Dictionary* recordAt(const DelegateCall& call, std::size_t index) {
    engine::Array* array = arrayOf(call);
    return array ? array->objectAtIndexAs<engine::Dictionary>(index) : nullptr;
}

}  // namespace

class JSONManagerServerTest : public server_testing::StandInServerFixture {};

TEST_F(JSONManagerServerTest, EveryOperationPostsItsFieldsInOrderToItsPathAndReachesItsOwnCallback) {
    // Must come before the sends, because the form carries the time at which it is built.
    engine::WallClock::setFixed(localTime(2024, 5, 1, 9, 30, 5));
    RecordingDelegate delegate;
    ASSERT_TRUE(loginAsGuest(delegate));
    for (const auto& operation : operationCases()) {
        SCOPED_TRACE(operation.path);
        // Removes the guest login or the previous operation from the log, so that exactly one
        // entry is left to compare.
        server().control(R"({"op":"clear_log"})");
        delegate.calls.clear();
        ASSERT_TRUE(sendAndWait(operation.send, delegate));
        ASSERT_EQ(delegate.calls.size(), 1u);
        EXPECT_EQ(delegate.calls[0].operation, operation.answerOperation) << delegate.calls[0].code;

        std::vector<LoggedRequest> log = server().log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].method, "POST");
        EXPECT_EQ(log[0].path, operation.path);
        EXPECT_EQ(log[0].contentType, "application/x-www-form-urlencoded");
        // The credentials lead every form; the operation's own fields follow in the order of the
        // table, and the comparison is sensitive to that order.
        Fields expected = {{"api_user", build_settings::kGameServerApiUser},
                           {"api_pass", build_settings::kGameServerApiPassword}};
        // Copied rather than referenced, so replacing the time leaves the shared table as it was.
        for (auto field : operation.fields) {
            if (field.first == "local_time") field.second = "2024-05-01 09:30:05";
            expected.push_back(field);
        }
        EXPECT_EQ(log[0].fields, expected);
        // On the wire the values stay encoded, so the server's decoding cannot blur them.
        std::string wire;
        // Rebuilds the whole body by hand, giving name=value pairs joined by "&". A time of
        // 09:30:05 goes in as 09%3A30%3A05.
        for (const auto& [name, value] : expected) {
            wire += (wire.empty() ? "" : "&") + name + "=" + RequestForm::percentEncode(value);
        }
        EXPECT_EQ(log[0].body, wire);
    }
}

TEST_F(JSONManagerServerTest, ValuesAreEncodedOnTheWireExactlyAsTheFormRules) {
    engine::WallClock::setFixed(localTime(2024, 5, 1, 9, 30, 5));
    RecordingDelegate delegate;
    // The token holds the characters that would break a form: unencoded, "&" would start a new
    // field, "=" could split a value, and "+" would be decoded as a blank.
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->loginWithInfo("a+b c&d=e%f", "2030-01-01"); }, delegate));
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->playGameWithInfo("10001", "4", "{4:1,6:2}"); }, delegate));
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->playGameWithInfo("10001", "4", "{}"); }, delegate));
    std::vector<LoggedRequest> log = server().log();
    ASSERT_EQ(log.size(), 3u);
    // A blank must go out as %20, not as "+". The "&" at either end makes the search match the
    // complete field and nothing longer.
    EXPECT_NE(log[0].body.find("&local_time=2024-05-01%2009%3A30%3A05&"), std::string::npos) << log[0].body;
    EXPECT_NE(log[0].body.find("&udid=device%201%2F%26%3D&"), std::string::npos) << log[0].body;
    EXPECT_NE(log[0].body.find("&accessToken=a%2Bb%20c%26d%3De%25f&expiredDate=2030-01-01"), std::string::npos);
    // Index 7 follows the seven fields that a login sends even without a token. The decoded value
    // has to equal what was passed in.
    EXPECT_EQ(log[0].fields[7], (std::pair<std::string, std::string>("accessToken", "a+b c&d=e%f")));
    EXPECT_NE(log[1].body.find("&cgdList=%7B4%3A1%2C6%3A2%7D&"), std::string::npos) << log[1].body;
    // An empty list still goes out as its two encoded braces, not as an empty value.
    EXPECT_NE(log[2].body.find("&cgdList=%7B%7D&"), std::string::npos) << log[2].body;
}

TEST_F(JSONManagerServerTest, MissingValuesGoOutAsEmptyFields) {
    // Blanks the language, version and device id but keeps the credentials, so the answer turns on
    // the missing device id.
    RequestCommonValues::setForTesting(RequestCommonValues::Values{
        build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword, "", "", ""});
    RecordingDelegate delegate;
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->loginWithInfo(nullptr, nullptr); }, delegate));
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->resumeGameWithInfo(nullptr); }, delegate));
    std::vector<LoggedRequest> log = server().log();
    ASSERT_EQ(log.size(), 2u);
    // Seven fields and not nine: a null token and date are left out of the login altogether, while
    // the null user id of resumeGame below is sent as an empty field.
    ASSERT_EQ(log[0].fields.size(), 7u);
    EXPECT_EQ(log[0].fields[4], (std::pair<std::string, std::string>("udid", "")));
    EXPECT_EQ(log[0].fields[5], (std::pair<std::string, std::string>("lang", "")));
    EXPECT_EQ(log[0].fields[6], (std::pair<std::string, std::string>("versionNum", "")));
    EXPECT_EQ(log[1].fields[3], (std::pair<std::string, std::string>("userId", "")));
    // The stand-in refuses a guest without a device id; the refusal is the login's own answer.
    ASSERT_EQ(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls[0].operation, "jsonManagerDidParseLoginWithDict");
    // A refused login hands over a dictionary with just the status, as an integer, and the text
    // comes separately as the message.
    EXPECT_EQ(delegate.calls[0].first, "{status:3}");
    EXPECT_NE(delegate.calls[0].message, "null");
}

TEST_F(JSONManagerServerTest, AnswersArriveAsTheirRecords) {
    RecordingDelegate delegate;
    ASSERT_TRUE(loginAsGuest(delegate));
    // A reference into delegate.calls, which the next send may reallocate. Use it only before
    // that; the same goes for friends below.
    const DelegateCall& login = delegate.calls.back();
    EXPECT_EQ(login.message, "null");
    EXPECT_EQ(keysOf(login.object.get()),
              (std::set<std::string>{"status", "exp", "systemtime", "countdown", "timeinterval", "level", "heart",
                                     "id", "score", "version", "popup", "highscore", "gold", "gem", "dbid",
                                     "dbgold", "dbgem", "dbcgdid"}));
    auto* answer = dynamic_cast<engine::Dictionary*>(login.object.get());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->valueForKey("id"), "10001");
    // The answer mixes types: the id is a text, but the heart count is an Integer object and has
    // to be fetched as one.
    EXPECT_EQ(answer->objectForKeyAs<engine::Integer>("heart")->getValue(), 5);

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->resumeGameWithInfo("10001"); }, delegate));
    EXPECT_EQ(keysOf(delegate.calls.back().object.get()),
              (std::set<std::string>{"status", "countdown", "systemtime", "timeinterval", "heart", "version", "popup",
                                     "leavedate", "dbid", "dbgold", "dbgem", "dbcgdid"}));

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getFriendListWithInfo("10001"); }, delegate));
    const DelegateCall& friends = delegate.calls.back();
    ASSERT_EQ(friends.operation, "jsonManagerDidParseGetFriendListWithArray");
    ASSERT_EQ(arrayOf(friends)->count(), 6u);
    // Compares neighbours (0,1) to (4,5) among the six records. Equal scores are allowed, so the
    // order is descending but not strictly.
    for (std::size_t i = 0; i + 1 < 6; ++i) {
        EXPECT_GE(recordAt(friends, i)->objectForKeyAs<engine::Integer>("score")->getValue(),
                  recordAt(friends, i + 1)->objectForKeyAs<engine::Integer>("score")->getValue());
    }
    EXPECT_EQ(keysOf(recordAt(friends, 0)), (std::set<std::string>{"id", "fbid", "name", "image", "score",
                                                                     "highscore", "level", "rank", "msgstatus"}));
    // Keys are written in order, so countdown comes first; "{countdown:" is 11 characters long.
    EXPECT_EQ(friends.system.substr(0, 11), "{countdown:");
    EXPECT_NE(friends.system.find(",systemtime:"), std::string::npos);
    // Each message record opens one brace, so counting braces counts the records in the text.
    EXPECT_EQ(std::count(friends.messages.begin(), friends.messages.end(), '{'), 4);

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getInviteFriendListWithInfo("10001"); }, delegate));
    ASSERT_GT(arrayOf(delegate.calls.back())->count(), 0u);
    // The count of 0 means something only because the line above has made sure that there is a
    // first record; keysOf would also be empty without one.
    EXPECT_EQ(keysOf(recordAt(delegate.calls.back(), 0)).count("id"), 0u);

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getCGDLISTWithInfo("10001"); }, delegate));
    // Prices are compared as texts, since a number would lose the trailing zero of "0.50" or
    // "1.00".
    std::vector<std::string> prices;
    for (engine::Ref* item : *arrayOf(delegate.calls.back())) {
        prices.push_back(static_cast<engine::Dictionary*>(item)->valueForKey("price"));
    }
    EXPECT_EQ(prices, (std::vector<std::string>{"0.50", "1.00", "0.99", "0.25", "1.99", "2.00"}));

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getPurchaseItemListWithInfo("10001"); }, delegate));
    EXPECT_EQ(arrayOf(delegate.calls.back())->count(), 5u);
    EXPECT_EQ(recordAt(delegate.calls.back(), 0)->valueForKey("price").empty(), false);

    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->giveHeartWithInfo("10001", "20001"); }, delegate));
    // The text has to end in status:"1"}, which is 11 characters. The quotes show that this
    // operation keeps its status as a text, where the login has an integer.
    EXPECT_EQ(delegate.calls.back().first.find("status:\"1\"}"), delegate.calls.back().first.size() - 11);
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->giveHeartWithInfo("10001", "20001"); }, delegate));
    // A repeated heart is no failure: it arrives in the same callback and only the status tells it
    // apart.
    EXPECT_NE(delegate.calls.back().first.find("status:\"7\""), std::string::npos) << "second heart on one day";
}

// Every fault hits the same path, so only the kind of failure varies. The body length is judged
// before the status: the 503 with the single byte "x" gives 2002, while the 404 with a complete,
// valid answer gives 2001 and that answer is not used.
TEST_F(JSONManagerServerTest, EachFailureKindReachesItsCode) {
    struct Case {
        const char* kind;
        std::string fields;
        const char* code;
        int count = 1;
    };
    const std::vector<Case> cases = {
        {"status", "", "2001"},
        {"status", R"("http_status":503,"body":"x")", "2002"},
        {"raw", R"("http_status":404,"body":"{\"status\":1,\"message\":\"ok\"}")", "2001"},
        {"drop", "", "2002"},
        {"notjson", "", "2004"},
        {"wrongshape", R"("variant":"array")", "2004"},
        {"wrongshape", R"("variant":"status_string")", "2004"},
        {"wrongshape", R"("variant":"flip_types")", "2004"},
        {"wrongshape", R"("variant":"empty_object")", "2004"},
        {"wrongshape", R"("variant":"null")", "2004"},
        {"short", R"("length":1)", "2002"},
        {"short", R"("length":0)", "2002"},
    };
    RecordingDelegate delegate;
    // Done before the first fault is armed, so the login does not get in the way of the codes.
    ASSERT_TRUE(loginAsGuest(delegate));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.fields);
        ASSERT_TRUE(server().fault("/getFbFriendList", c.kind, c.fields, c.count));
        delegate.calls.clear();
        ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getFriendListWithInfo("10001"); }, delegate));
        ASSERT_EQ(delegate.calls.size(), 1u);
        EXPECT_EQ(delegate.calls[0].operation, "jsonManagerDidFail");
        EXPECT_EQ(delegate.calls[0].code, c.code);
    }
}

// A connection that dies before any answer must not make the client send the form again:
// the server may already have applied it.
TEST_F(JSONManagerServerTest, ADroppedConnectionNeverSendsTheFormTwice) {
    RecordingDelegate delegate;
    ASSERT_TRUE(loginAsGuest(delegate));
    // Leaves a connection that the next request may reuse. A reused connection that dies is the
    // typical case in which an HTTP library repeats a request by itself.
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getFriendListWithInfo("10001"); }, delegate));
    server().control(R"({"op":"clear_log"})");
    ASSERT_TRUE(server().fault("/buyHeart", "drop"));
    delegate.calls.clear();
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->buyHeartWithInfo("10001", "10", "15"); }, delegate));
    server().control(R"({"op":"clear_faults"})");
    // One entry means that the form reached the server and was not sent again, although the client
    // never got an answer.
    EXPECT_EQ(server().log("/buyHeart").size(), 1u);
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].code, "2002");
}

TEST_F(JSONManagerServerTest, ATimedOutTransferDeliversNoBodyAndSoFailsAsShort) {
    // Shorter than the five seconds for which the server holds the answer, so the client is the
    // one that gives up.
    client()->setTimeoutForRead(1);
    ASSERT_TRUE(server().fault("/getWorldRank", "timeout", R"("seconds":5)"));
    RecordingDelegate delegate;
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getWorldRankListWithInfo("10001"); }, delegate));
    server().control(R"({"op":"clear_faults"})");
    ASSERT_EQ(delegate.calls.size(), 1u);
    EXPECT_EQ(delegate.calls[0].operation, "jsonManagerDidFail");
    // Not -1, although no status arrived: the body is empty, and the check for short bodies comes
    // first.
    EXPECT_EQ(delegate.calls[0].code, "2002");
}

// The first argument has a different form for each operation: the lists give an array holding the
// status, the login a dictionary holding it, resumeGame null, and buyHeart its whole answer with
// the status as a text.
TEST_F(JSONManagerServerTest, ARefusalReachesTheOperationsOwnCallbackWithTheMessage) {
    struct Case {
        std::function<void(JSONManager*)> send;
        const char* path;
        std::string first;
    };
    const std::vector<Case> cases = {
        {[](JSONManager* m) { m->getCGDLISTWithInfo("10001"); }, "/getCgdItemList", "[3]"},
        {[](JSONManager* m) { m->getFriendListWithInfo("10001"); }, "/getFbFriendList", "[3]"},
        {[](JSONManager* m) { m->loginWithInfo(nullptr, nullptr); }, "/gameLogin", "{status:3}"},
        {[](JSONManager* m) { m->resumeGameWithInfo("10001"); }, "/resumeGame", "null"},
        {[](JSONManager* m) { m->buyHeartWithInfo("10001", "10", "15"); }, "/buyHeart",
         R"({message:"Refused by the stand-in server",status:"3"})"},
    };
    RecordingDelegate delegate;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(server().fault(c.path, "code"));
        delegate.calls.clear();
        ASSERT_TRUE(sendAndWait(c.send, delegate));
        ASSERT_EQ(delegate.calls.size(), 1u);
        EXPECT_NE(delegate.calls[0].operation, "jsonManagerDidFail");
        EXPECT_EQ(delegate.calls[0].first, c.first);
        // Leaves out buyHeart, the one case whose message is inside its dictionary and already
        // compared there.
        if (c.first[0] != '{' || c.first == "{status:3}") {
            EXPECT_EQ(delegate.calls[0].message, "\"Refused by the stand-in server\"");
        }
        if (std::string(c.path) == "/getFbFriendList") {
            // The friend list has two more arguments, and a refusal fills neither; a receiver has
            // to expect null for both.
            EXPECT_EQ(delegate.calls[0].system, "null");
            EXPECT_EQ(delegate.calls[0].messages, "null");
        }
    }
}

TEST_F(JSONManagerServerTest, AServerWhoseCertificateDoesNotFitFailsWithoutAnAnswer) {
    // A second server beside the fixture's, with its own authority and a certificate for a
    // different host name.
    StandInServer other;
    ASSERT_TRUE(other.start(build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword,
                            {"--cert-hosts", "other.example"}))
        << other.errorText();
    RecordingDelegate delegate;
    // The right authority, the wrong host name.
    client()->setCABundlePath(other.caBundlePath());
    JSONManager::setBaseURLForTesting(other.baseURL());
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getMessageBoxWithInfo("10001"); }, delegate));
    // A trusted host name from an authority the client does not trust.
    JSONManager::setBaseURLForTesting(server().baseURL());
    // The client still trusts only the other server's authority, so this time the host name is
    // right and the issuer is wrong.
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getMessageBoxWithInfo("10001"); }, delegate));
    ASSERT_EQ(delegate.calls.size(), 2u);
    for (const DelegateCall& call : delegate.calls) {
        EXPECT_EQ(call.operation, "jsonManagerDidFail");
        // The transfer ends without a body, so it is reported as a short answer.
        EXPECT_EQ(call.code, "2002");
    }
    // Nothing was logged, so the form with its password was not handed over before the certificate
    // was rejected.
    EXPECT_TRUE(other.log().empty());
}

// The connection time-out lives in the shared client, so each send puts it back to 30 whatever was
// set before. The read time-out is not touched, which is why other tests can shorten it.
TEST_F(JSONManagerServerTest, EverySendSetsTheConnectionTimeOutAgain) {
    client()->setTimeoutForConnect(5);
    client()->setTimeoutForRead(42);
    RecordingDelegate delegate;
    JSONManager* manager = JSONManager::create();
    manager->setDelegate(&delegate);
    manager->getMessageBoxWithInfo("10001");
    EXPECT_EQ(client()->getTimeoutForConnect(), 30);
    EXPECT_EQ(client()->getTimeoutForRead(), 42);
    // The delegate is a local variable: without waiting for the answer, it could be called after
    // it is gone.
    ASSERT_TRUE(pumpUntil([&] { return !delegate.calls.empty(); }));
}

TEST_F(JSONManagerServerTest, AnUnkeptRequestIsAnsweredAndThenDestroyed) {
    RecordingDelegate delegate;
    // Declared before the manager exists and alive until the test ends, because the destructor of
    // the manager writes to it.
    bool destroyed = false;
    WatchedJSONManager* manager = WatchedJSONManager::create(&destroyed);
    manager->setDelegate(&delegate);
    manager->getMessageBoxWithInfo("10001");
    step(1);  // the autorelease of create is gone; only the HTTP request holds it
    ASSERT_FALSE(destroyed);
    ASSERT_TRUE(pumpUntil([&] { return !delegate.calls.empty(); }));
    EXPECT_EQ(delegate.calls[0].operation, "jsonManagerDidParseGetMessageBoxWithArray");
    // Checked without another step: the manager has to be gone by the end of the pump that
    // delivered its answer.
    EXPECT_TRUE(destroyed);
}

TEST_F(JSONManagerServerTest, ALateAnswerToADetachedRequestReachesNobody) {
    // Delays the answer long enough for the screen to leave while the transfer is still running.
    ASSERT_TRUE(server().fault("/getWorldRank", "timeout", R"("seconds":1)"));
    auto screen = std::make_unique<RecordingDelegate>();
    bool destroyed = false;
    WatchedJSONManager* manager = WatchedJSONManager::create(&destroyed);
    engine::RefPtr<JSONManager> pending = manager;  // as a screen's pending list holds it
    manager->setDelegate(screen.get());
    manager->getWorldRankListWithInfo("10001");
    // The log entry proves that the request has reached the server, so what follows happens during
    // the transfer and not before it.
    ASSERT_TRUE(pumpUntil([&] { return server().log("/getWorldRank").size() == 1; }));
    // The screen leaves the stage: it detaches its requests and goes away.
    manager->setDelegate(nullptr);
    // Letting go does not cancel the transfer. The HTTP request still holds the manager, which is
    // why it has to be detached before the screen is destroyed.
    pending.reset();
    screen.reset();
    // No callback will come to wait for, so the client's pending count is the only sign that the
    // answer has been dealt with.
    ASSERT_TRUE(pumpUntil([&] { return client()->getPendingCount() == 0; }));
    step(1);
    EXPECT_TRUE(destroyed);
}

// The second request is sent while the first is still unanswered. The log shows the order of the
// transfers, and two separate delegates show that no answer went to the wrong one.
TEST_F(JSONManagerServerTest, RequestsAreTransferredInOrderAndEachAnswerReachesItsOwnDelegate) {
    RecordingDelegate first;
    RecordingDelegate second;
    JSONManager* a = JSONManager::create();
    a->setDelegate(&first);
    a->getWorldRankListWithInfo("10001");
    JSONManager* b = JSONManager::create();
    b->setDelegate(&second);
    b->getCGDLISTWithInfo("10001");
    ASSERT_TRUE(pumpUntil([&] { return !first.calls.empty() && !second.calls.empty(); }));
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(first.calls[0].operation, "jsonManagerDidParseGetWorldRankListWithArray");
    EXPECT_EQ(second.calls.size(), 1u);
    EXPECT_EQ(second.calls[0].operation, "jsonManagerDidParseGetCGDListWithArray");
    std::vector<LoggedRequest> log = server().log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].path, "/getWorldRank");
    EXPECT_EQ(log[1].path, "/getCgdItemList");
}

// A request dropped from the waiting queue ends in one failure for its delegate, after the
// answers before it, and is released; it never reaches the server.
TEST_F(JSONManagerServerTest, ADroppedWaitingRequestFailsOnceAndIsReleased) {
    ASSERT_TRUE(server().fault("/getWorldRank", "timeout", R"("seconds":20)"));
    RecordingDelegate delegate;
    JSONManager* inTransfer = JSONManager::create();
    inTransfer->setDelegate(&delegate);
    inTransfer->getWorldRankListWithInfo("10001");
    ASSERT_TRUE(pumpUntil([&] { return server().log("/getWorldRank").size() == 1; }));

    bool destroyed[2] = {false, false};
    const std::vector<std::function<void(JSONManager*)>> dropped = {
        [](JSONManager* m) { m->getMessageBoxWithInfo("10001"); },
        [](JSONManager* m) { m->getCGDLISTWithInfo("10001"); }};
    for (std::size_t i = 0; i < dropped.size(); ++i) {
        WatchedJSONManager* manager = WatchedJSONManager::create(&destroyed[i]);
        manager->setDelegate(&delegate);
        dropped[i](manager);
    }
    JSONManager* newest = JSONManager::create();
    newest->setDelegate(&delegate);
    newest->getFriendListWithInfo("10001");
    step(1);
    ASSERT_EQ(client()->getWaitingCount(), 3u);
    client()->dropAllButNewestWaiting();
    EXPECT_EQ(client()->getWaitingCount(), 1u);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_FALSE(destroyed[0] || destroyed[1]);

    server().control(R"({"op":"clear_faults"})");
    ASSERT_TRUE(pumpUntil([&] { return delegate.calls.size() >= 4 && client()->getPendingCount() == 0; }));
    step(2);
    ASSERT_EQ(delegate.calls.size(), 4u);
    EXPECT_EQ(delegate.calls[0].operation, "jsonManagerDidFail");
    EXPECT_EQ(delegate.calls[0].code, JSONManager::kNoStatusCode);
    EXPECT_EQ(delegate.calls[1].operation, "jsonManagerDidFail");
    EXPECT_EQ(delegate.calls[1].code, JSONManager::kNoStatusCode);
    EXPECT_EQ(delegate.calls[2].operation, "jsonManagerDidParseGetWorldRankListWithArray");
    EXPECT_EQ(delegate.calls[3].operation, "jsonManagerDidParseGetFriendListWithArray");
    EXPECT_TRUE(destroyed[0] && destroyed[1]);
    std::vector<LoggedRequest> log = server().log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].path, "/getFbFriendList");
}
