/*
 * Feeds hand-made HTTP responses to JSONManager and checks which delegate operation it calls, with
 * which code, message and request. sentRequest issues a real operation so that the manager knows
 * its kind, then clears the HTTP client; deliver builds a response and passes it through the same
 * callback a transfer would use. The results collect in delegate_, which tests with several rounds
 * clear themselves. The remaining tests cover forms too long to send and the lifetime of a request
 * during and after its report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OperationCases.h"
#include "RecordingDelegate.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/RefPtr.h"
#include "server/JSONManager.h"
#include "server/RequestCommonValues.h"
#include "support/EngineFixture.h"

using server_testing::DelegateCall;
using server_testing::operationCases;
using server_testing::RecordingDelegate;

namespace {

// A receiver that lets go of its request while it is being told of the answer.
class ReleasingDelegate : public JSONManagerDelegate {
public:
    // The test gives up its other references, so resetting this one during the callback removes
    // the last one held on the receiving side.
    engine::RefPtr<JSONManager> request;
    int calls = 0;
    void jsonManagerDidFail(JSONManager*, const char*) override { dropRequest(); }
    void jsonManagerDidParseGiveHeartWithDict(engine::Dictionary*, JSONManager*) override { dropRequest(); }

private:
    // Counts before letting go, so a second call would show in the count even though the request
    // is already empty.
    void dropRequest() {
        ++calls;
        request.reset();
    }
};

}  // namespace

// The answer handling on hand-made responses: no transfer happens. Each test sends its
// operation to nowhere and drops it from the HTTP client at once, so only the kind stays.
class JSONManagerAnswerTest : public testing_support::EngineFixture {
protected:
    // The common values and the base URL are global state, so every test sets them and TearDown
    // puts them back. The over-long body test spells out the same user, password and language;
    // change them together.
    void SetUp() override {
        EngineFixture::SetUp();
        RequestCommonValues::setForTesting(
            RequestCommonValues::Values{"velto_plimbo", "pw345678", "en", "1.97", "dev-1"});
        JSONManager::setBaseURLForTesting("https://127.0.0.1:9");
    }
    void TearDown() override {
        // Clears the client first, while the values its requests were made with are still in
        // place.
        engine::HttpClient::getInstance()->reset();
        JSONManager::setBaseURLForTesting("");
        RequestCommonValues::setForTesting(std::nullopt);
        EngineFixture::TearDown();
    }

    // A request of `kind` whose transfer has been dropped, with delegate_ as its receiver.
    engine::RefPtr<JSONManager> sentRequest(RequestKind kind) {
        engine::RefPtr<JSONManager> manager = JSONManager::create();
        manager->setDelegate(&delegate_);
        // Uses the kind as an index, so the table has to list the operations in the order of
        // RequestKind. The getRequestKind check in the test of every kind fails if an entry is out
        // of place.
        operationCases()[static_cast<std::size_t>(kind)].send(manager.get());
        // Takes the request away from the client before it can be transferred; the RefPtr keeps
        // the manager alive for deliver.
        engine::HttpClient::getInstance()->reset();
        return manager;
    }

    // Plays the part of the client for one finished transfer. Everything happens during the call:
    // when it returns, the delegate has been told and both the request and the response have been
    // let go.
    static void deliver(JSONManager* manager, bool succeeded, int status, const std::string& body) {
        engine::RefPtr<engine::HttpRequest> request = engine::HttpRequest::create();
        request->setResponseCallback(manager, &JSONManager::requestDidReceiveResponse);
        auto* response = new engine::HttpResponse(request.get());
        response->setSucceeded(succeeded);
        response->setStatusCode(status);
        // The bytes are passed without a terminating zero, so the reader has to go by the size of
        // the body.
        response->setBody(std::vector<char>(body.begin(), body.end()));
        request->deliver(engine::HttpClient::getInstance(), response);
        // Gives back the reference that came with new; unlike the request, the response is not in
        // a RefPtr.
        response->release();
    }

    RecordingDelegate delegate_;
};

// The table shows the order of the checks. A body under two bytes gives 2002 whatever the status;
// a longer one of a failed transfer gives -1 without a status and 2001 with one; a successful one
// that is not an object with a numeric status gives 2004. So "x" with status 500 is 2002, but "ab"
// with 500 is 2001.
TEST_F(JSONManagerAnswerTest, TransferOutcomesAndShortOrUnreadableAnswersReachTheFailureWithTheirCode) {
    struct Case {
        const char* name;
        bool succeeded;
        int status;
        std::string body;
        const char* code;
    };
    const std::string valid = R"({"status":1,"message":"ok"})";
    const std::vector<Case> cases = {
        {"empty success", true, 200, "", "2002"},
        {"one byte with success", true, 200, "{", "2002"},
        {"empty failure without status", false, -1, "", "2002"},
        {"one byte of a failure with status", false, 500, "x", "2002"},
        {"two bytes failed without status", false, -1, "ab", "-1"},
        {"two bytes failed with status 500", false, 500, "ab", "2001"},
        {"a valid answer behind a failure status", false, 404, valid, "2001"},
        {"not JSON", true, 200, "<html></html>", "2004"},
        {"empty object", true, 200, "{}", "2004"},
        {"status as text", true, 200, R"({"status":"1","message":"ok"})", "2004"},
        {"top level array", true, 200, "[" + valid + "]", "2004"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's delegate is shared by all rounds, so it is emptied before each to make the
        // count of 1 meaningful.
        delegate_.calls.clear();
        engine::RefPtr<JSONManager> manager = sentRequest(RequestKind::GiveHeart);
        deliver(manager.get(), c.succeeded, c.status, c.body);
        ASSERT_EQ(delegate_.calls.size(), 1u);
        EXPECT_EQ(delegate_.calls[0].operation, "jsonManagerDidFail");
        EXPECT_EQ(delegate_.calls[0].code, c.code);
        EXPECT_EQ(delegate_.calls[0].request, manager.get());
    }
}

TEST_F(JSONManagerAnswerTest, EveryKindReachesItsOwnOperationOnceWithItsRequest) {
    for (const auto& operation : operationCases()) {
        SCOPED_TRACE(operation.path);
        // An accepted and a refused answer must both end in the operation's own callback; a
        // refusal is not a failure.
        for (const char* body : {R"({"status":1,"message":"ok"})", R"({"status":0,"message":"refused"})"}) {
            delegate_.calls.clear();
            engine::RefPtr<JSONManager> manager = sentRequest(operation.kind);
            manager->setTag(77);
            EXPECT_EQ(manager->getRequestKind(), static_cast<int>(operation.kind));
            deliver(manager.get(), true, 200, body);
            ASSERT_EQ(delegate_.calls.size(), 1u) << body;
            const DelegateCall& call = delegate_.calls[0];
            EXPECT_EQ(call.operation, operation.answerOperation);
            EXPECT_EQ(call.request, manager.get());
            EXPECT_EQ(call.requestTag, 77);
        }
    }
}

// An accepted empty list arrives as an empty array with a null message. A refusal puts the bare
// status into the array instead, so a receiver has to look at the message before it reads the
// array as records.
TEST_F(JSONManagerAnswerTest, TheMessageIsNullExactlyWhenTheStatusIsOne) {
    engine::RefPtr<JSONManager> accepted = sentRequest(RequestKind::GetWorldRankList);
    deliver(accepted.get(), true, 200, R"({"status":1,"message":"ok","fbFriendList":[]})");
    engine::RefPtr<JSONManager> refused = sentRequest(RequestKind::GetWorldRankList);
    deliver(refused.get(), true, 200, R"({"status":0,"message":"try later"})");
    ASSERT_EQ(delegate_.calls.size(), 2u);
    EXPECT_EQ(delegate_.calls[0].first, "[]");
    EXPECT_EQ(delegate_.calls[0].message, "null");
    EXPECT_EQ(delegate_.calls[1].first, "[0]");
    EXPECT_EQ(delegate_.calls[1].message, "\"try later\"");
}

TEST_F(JSONManagerAnswerTest, WithoutADelegateNothingIsCalledWhateverTheOutcome) {
    // One outcome for each way out: accepted, wrong shape, too short, and a failed transfer.
    const std::vector<std::pair<bool, std::string>> outcomes = {
        {true, R"({"status":1,"message":"ok"})"}, {true, "{}"}, {true, ""}, {false, "error page"}};
    for (const auto& [succeeded, body] : outcomes) {
        engine::RefPtr<JSONManager> manager = sentRequest(RequestKind::GiveHeart);
        // Detached only after sending, as a departing receiver does; delegate_ was set until now
        // and would record any stray call.
        manager->setDelegate(nullptr);
        deliver(manager.get(), succeeded, succeeded ? 200 : 500, body);
    }
    EXPECT_TRUE(delegate_.calls.empty());
}

TEST_F(JSONManagerAnswerTest, AReceiverMayLetGoOfItsRequestWhileItIsTold) {
    // The first body takes the success callback and "{}" the failure callback, since both touch
    // the manager after the receiver may have released it.
    for (const char* body : {R"({"status":1,"message":"ok"})", "{}"}) {
        long before = engine::Ref::liveCount();
        ReleasingDelegate receiver;
        receiver.request = JSONManager::create();
        receiver.request->setDelegate(&receiver);
        receiver.request->giveHeartWithInfo("1", "2");
        engine::HttpClient::getInstance()->reset();
        step(1);  // the autorelease of create is gone: the receiver holds the only reference
        deliver(receiver.request.get(), true, 200, body);
        EXPECT_EQ(receiver.calls, 1);
        EXPECT_FALSE(receiver.request);
        step(1);
        // Back at the starting count, so neither the manager nor anything made while answering was
        // leaked.
        EXPECT_EQ(engine::Ref::liveCount(), before) << body;
    }
}

TEST_F(JSONManagerAnswerTest, ABodyOverTheLimitIsNotSentAndFailsOnTheNextPass) {
    // api_user=velto_plimbo&api_pass=pw345678&device=android&userId=...&lang=en
    const std::size_t fixedLength = std::string("api_user=velto_plimbo&api_pass=pw345678&device=android&userId=&lang=en").size();
    engine::HttpClient* client = engine::HttpClient::getInstance();

    engine::RefPtr<JSONManager> fits = JSONManager::create();
    fits->setDelegate(&delegate_);
    // Fills the body to exactly the limit, which is still sent. The fixed part is 70 characters
    // long, and a "u" needs no encoding.
    fits->getFriendListWithInfo(std::string(JSONManager::kMaxBodyLength - fixedLength, 'u').c_str());
    EXPECT_EQ(client->getPendingCount(), 1u);
    client->reset();

    engine::RefPtr<JSONManager> tooLong = JSONManager::create();
    tooLong->setDelegate(&delegate_);
    // Each blank is three characters once encoded.
    tooLong->getFriendListWithInfo(std::string((JSONManager::kMaxBodyLength - fixedLength) / 3 + 1, ' ').c_str());
    EXPECT_EQ(client->getPendingCount(), 0u);
    EXPECT_TRUE(delegate_.calls.empty()) << "reported during the call";
    step(1);
    ASSERT_EQ(delegate_.calls.size(), 1u);
    EXPECT_EQ(delegate_.calls[0].operation, "jsonManagerDidFail");
    EXPECT_EQ(delegate_.calls[0].code, JSONManager::kBodyTooLongCode);
    EXPECT_EQ(delegate_.calls[0].request, tooLong.get());
    // Further passes must not repeat the report.
    step(3);
    EXPECT_EQ(delegate_.calls.size(), 1u);
}

TEST_F(JSONManagerAnswerTest, AnUnsentTooLongRequestKeepsItselfAliveUntilItHasReported) {
    long before = engine::Ref::liveCount();
    {
        // Nobody but the autorelease pool holds this manager, so it has to survive the pool's
        // release to report on the next pass.
        JSONManager* manager = JSONManager::create();
        manager->setDelegate(&delegate_);
        manager->loginWithInfo(std::string(2000, 't').c_str(), "2030-01-01");
    }
    step(1);
    ASSERT_EQ(delegate_.calls.size(), 1u);
    EXPECT_EQ(delegate_.calls[0].code, JSONManager::kBodyTooLongCode);
    // The reference that carried the manager to its report is gone only after one more pass.
    step(1);
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(JSONManagerAnswerTest, TheFailureCodesAreDistinct) {
    // Held as strings so that the texts are compared, not their addresses.
    const std::vector<std::string> codes = {JSONManager::kShortAnswerCode, JSONManager::kNoStatusCode,
                                            JSONManager::kTransferFailedCode, JSONManager::kBadAnswerCode,
                                            JSONManager::kBodyTooLongCode, "2003"};
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // Starting at i + 1 checks each pair once, 15 pairs for the six codes.
        for (std::size_t j = i + 1; j < codes.size(); ++j) EXPECT_NE(codes[i], codes[j]);
    }
}
