#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "LocalHttpsServer.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/Log.h"
#include "support/EngineFixture.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

// An upper bound for a single wait, not an expected duration: the waits poll and return as soon as
// their condition holds.
constexpr auto kAnswerLimit = std::chrono::seconds(10);

// Holds copies of what a response reported, because the tests look at them after the callback has
// returned.
struct Answer {
    std::string tag;
    bool succeeded = false;
    int status = 0;
    std::string body;
    std::string error;
};

// A receiver whose lifetime the tests watch: it counts its own destruction.
class AnswerTarget : public engine::Ref {
public:
    // Both pointers are borrowed and written through later, even from the destructor, so what they
    // point to must outlive the target.
    AnswerTarget(int* destroyed, std::vector<std::string>* calls) : destroyed_(destroyed), calls_(calls) {}
    ~AnswerTarget() override { ++*destroyed_; }

    void onAnswer(HttpClient*, HttpResponse* response) {
        calls_->push_back(response->getRequest()->getTag() + " refs=" + std::to_string(referenceCount()) +
                          (response->isDropped() ? " dropped" : ""));
    }

private:
    int* destroyed_;
    std::vector<std::string>* calls_;
};

// A port on which nothing listens: bound once to learn a free number, then closed.
int closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is still 0 from the initialisation, which makes the system choose a free one;
    // getsockname then reads back its number.
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

}  // namespace

// The client is a single shared instance, so what one test sets or leaves queued could reach the
// next; SetUp and TearDown put a border between them. The server is costlier and is started once
// for the suite.
class HttpClientTest : public testing_support::EngineFixture {
protected:
    static void SetUpTestSuite() {
        server_ = new testing_support::LocalHttpsServer;
        // The result is kept rather than asserted here, so that SetUp can fail each test with the
        // server's error text.
        serverStarted_ = server_->start();
    }

    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(serverStarted_) << server_->errorText();
        // Makes the client accept the test server's certificates. With the default roots the
        // handshake is refused, as a test further down checks.
        client()->setCABundlePath(server_->caBundlePath());
    }

    void TearDown() override {
        // The client is reset before the engine fixture is taken down, the reverse of the order in
        // SetUp. The recording callbacks capture this, so none of them may run once the test
        // object is gone.
        client()->reset();
        EngineFixture::TearDown();
    }

    static HttpClient* client() { return HttpClient::getInstance(); }
    static testing_support::LocalHttpsServer& server() { return *server_; }

    // A request whose answer is recorded in answers_.
    HttpRequest* makeRequest(const std::string& url, const std::string& tag,
                             HttpRequest::Method method = HttpRequest::Method::Get) {
        HttpRequest* request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setMethod(method);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            // The tag is read through the response, so it shows which request the client paired
            // with this answer and not merely which callback ran.
            answers_.push_back({response->getRequest()->getTag(), response->isSucceeded(),
                                response->getStatusCode(), response->getBodyText(), response->getErrorText()});
        });
        return request;
    }

    void sendGet(const std::string& url, const std::string& tag) { client()->send(makeRequest(url, tag)); }

    // Runs passes of the main loop until `done` holds; false after the time limit.
    static bool pumpUntil(const std::function<bool()>& done) {
        // The condition is tested before the first pass, so one that already holds returns true
        // without running the loop at all.
        auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step(1);
            // Gives the transfer time to proceed instead of spinning through passes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits for the worker without running the main loop; false after the time limit.
    static bool waitUntil(const std::function<bool()>& done) {
        // As no pass runs here, a finished answer stays undelivered, and a test can examine or
        // change the client in that state.
        auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool pumpUntilAnswers(std::size_t count) {
        // Asks for at least this many, since one pass may deliver several answers. Where the exact
        // number matters, the test compares the size itself.
        return pumpUntil([&] { return answers_.size() >= count; });
    }

    static bool waitUntilTransferring() {
        // An empty queue with something still pending means that the last request sent has been
        // taken up. A finished but undelivered answer counts as pending too, so the tests use this
        // with /hold addresses, which do not answer until they are released.
        return waitUntil([] { return client()->getWaitingCount() == 0 && client()->getPendingCount() > 0; });
    }

    // Filled in the order of delivery, so checking a tag at an index also checks the order.
    std::vector<Answer> answers_;
    std::vector<std::string> targetCalls_;
    int targetsDestroyed_ = 0;

    // Static because gtest builds a new fixture object for each test, while the server has to last
    // for the suite.
    static testing_support::LocalHttpsServer* server_;
    static bool serverStarted_;
};

testing_support::LocalHttpsServer* HttpClientTest::server_ = nullptr;
bool HttpClientTest::serverStarted_ = false;

TEST_F(HttpClientTest, AnAnswerWithStatus200SucceedsWithItsBody) {
    HttpRequest* request = makeRequest(server().url("/ok"), "first");
    HttpRequest* seen = nullptr;
    // Replaces the recording callback from makeRequest in order to check the client pointer and
    // the identity of the request. It must still append to answers_, because pumpUntilAnswers
    // counts the entries there.
    request->setResponseCallback([&](HttpClient* from, HttpResponse* response) {
        EXPECT_EQ(from, client());
        seen = response->getRequest();
        answers_.push_back({response->getRequest()->getTag(), response->isSucceeded(),
                            response->getStatusCode(), response->getBodyText(), response->getErrorText()});
    });
    client()->send(request);

    ASSERT_TRUE(pumpUntilAnswers(1));
    // Only the addresses are compared; neither pointer is followed here, so the request need not
    // be alive any more.
    EXPECT_EQ(seen, request);
    EXPECT_EQ(answers_[0].tag, "first");
    EXPECT_TRUE(answers_[0].succeeded);
    EXPECT_EQ(answers_[0].status, 200);
    EXPECT_EQ(answers_[0].body, "hello");
    EXPECT_EQ(answers_[0].error, "");
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, TheHostNameLocalhostIsAcceptedToo) {
    // The certificate is checked against the host in the address, so this second name has to pass
    // on its own.
    sendGet(server().urlWithHost("localhost", "/ok"), "by name");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_TRUE(answers_[0].succeeded) << answers_[0].error;
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttps) {
    sendGet(server().url("/redirect?to=" + server().url("/ok")), "to https");
    sendGet(server().url("/redirect?to=" + server().plainUrl("/ok")), "to http");
    // Plain HTTP itself is allowed where the address asks for it.
    sendGet(server().plainUrl("/ok"), "plain");

    ASSERT_TRUE(pumpUntilAnswers(3));
    EXPECT_TRUE(answers_[0].succeeded) << answers_[0].error;
    EXPECT_EQ(answers_[0].body, "hello");
    EXPECT_FALSE(answers_[1].succeeded);
    // The redirect itself was answered, so its 302 remains as the status, while the error text
    // tells why the transfer failed.
    EXPECT_EQ(answers_[1].status, 302);
    EXPECT_NE(answers_[1].error, "");
    EXPECT_TRUE(answers_[2].succeeded) << answers_[2].error;
}

TEST_F(HttpClientTest, AnyStatusOtherThan200FailsButKeepsStatusAndBody) {
    // Success means exactly 200: even 201, which HTTP counts as a success, is reported as failed.
    // The status doubles as the tag, so the loop below can derive the expected status and body
    // from it.
    for (int status : {201, 404, 500}) sendGet(server().url("/status/" + std::to_string(status)), std::to_string(status));

    ASSERT_TRUE(pumpUntilAnswers(3));
    for (const Answer& answer : answers_) {
        SCOPED_TRACE(answer.tag);
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(std::to_string(answer.status), answer.tag);
        EXPECT_EQ(answer.body, "status " + answer.tag);
        EXPECT_NE(answer.error, "");
    }
}

TEST_F(HttpClientTest, FailedTransfersReportNoStatusAndAReason) {
    struct Case {
        std::string tag;
        std::string url;
    };
    // The transfers break at different points: while connecting, after the connection is made, in
    // the certificate check, or at the address itself. None gets as far as a status, so all must
    // look alike to the callback apart from the error text.
    const std::vector<Case> cases = {
        {"connection refused", "https://127.0.0.1:" + std::to_string(closedPort()) + "/ok"},
        {"closed without answer", server().url("/close")},
        {"untrusted certificate", server().untrustedUrl("/ok")},
        {"certificate for another host", server().mismatchedUrl("/ok")},
        {"file address", "file:///etc/hostname"},
        {"no address", ""},
    };
    for (const Case& c : cases) sendGet(c.url, c.tag);

    ASSERT_TRUE(pumpUntilAnswers(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].tag);
        // Failures keep their place in the order of sending, although some of them are known much
        // sooner than others.
        EXPECT_EQ(answers_[i].tag, cases[i].tag);
        EXPECT_FALSE(answers_[i].succeeded);
        EXPECT_EQ(answers_[i].status, HttpResponse::kNoStatus);
        EXPECT_EQ(answers_[i].body, "");
        EXPECT_NE(answers_[i].error, "");
    }
}

TEST_F(HttpClientTest, AnAnswerCutShortFailsWithItsStatusKept) {
    sendGet(server().url("/partial"), "partial");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_FALSE(answers_[0].succeeded);
    // The status arrived before the answer was cut off, so a status of 200 alone does not make a
    // success.
    EXPECT_EQ(answers_[0].status, 200);
    EXPECT_NE(answers_[0].error, "");
}

TEST_F(HttpClientTest, WithoutTheTestAuthorityTheServerIsNotTrusted) {
    // The default roots do not hold the test authority, and a missing file holds nothing:
    // verification stays on either way.
    const std::vector<std::string> bundles = {"", server().caBundlePath() + ".missing"};
    for (const std::string& bundle : bundles) {
        SCOPED_TRACE(bundle);
        // pumpUntilAnswers counts from the start of the list, so without this the second round
        // would be satisfied by the first round's answer.
        answers_.clear();
        client()->setCABundlePath(bundle);
        sendGet(server().url("/ok"), bundle);
        ASSERT_TRUE(pumpUntilAnswers(1));
        EXPECT_FALSE(answers_[0].succeeded);
        EXPECT_EQ(answers_[0].status, HttpResponse::kNoStatus);
        EXPECT_NE(answers_[0].error, "");
    }
}

TEST_F(HttpClientTest, ARefusedHandshakeLogsWhereAndWhyButNoPathOrCredentials) {
    std::vector<std::string> lines;
    engine::setLogSink([&lines](const std::string& line) { lines.push_back(line); });
    const std::string bundle = server().caBundlePath() + ".missing";
    client()->setCABundlePath(bundle);
    std::string url = server().url("/ok?api_pass=Secret12");
    // Puts a user and password between scheme and host; the + 3 steps over the "://". The same
    // password now stands in the address, the query and the body, so a single search of the log
    // line covers all three.
    url.insert(url.find("://") + 3, "user:Secret12@");
    HttpRequest* request = makeRequest(url, "refused", HttpRequest::Method::Post);
    const std::string body = "api_pass=Secret12";
    request->setBody(body.data(), body.size());
    client()->send(request);
    ASSERT_TRUE(pumpUntilAnswers(1));
    engine::setLogSink({});

    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("TLS connection to " + server().url("") + " refused"), std::string::npos) << lines[0];
    // The bundle path is wanted in the message, as it names the roots that the refused check
    // relied on.
    EXPECT_NE(lines[0].find(bundle), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("Secret12"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("/ok"), std::string::npos) << lines[0];
}

TEST_F(HttpClientTest, AConnectionKeptFromATrustedTransferIsNotTrustedAfterTheRootsChange) {
    // The same address three times: the kept connection (and its TLS session) must not
    // carry the trust of the first transfer into the second.
    const std::vector<std::pair<std::string, bool>> steps = {
        {server().caBundlePath(), true}, {"", false}, {server().caBundlePath(), true}};
    // The middle step is the one that matters: it fails only if the server is verified anew under
    // the changed roots. The third shows that the refusal does not stick once the right bundle is
    // back.
    for (std::size_t i = 0; i < steps.size(); ++i) {
        client()->setCABundlePath(steps[i].first);
        sendGet(server().url("/ok"), std::to_string(i));
        // Each answer is awaited before the path changes again, so every transfer runs under the
        // bundle of its own step.
        ASSERT_TRUE(pumpUntilAnswers(i + 1));
        SCOPED_TRACE(i);
        EXPECT_EQ(answers_[i].succeeded, steps[i].second) << answers_[i].error;
    }
}

TEST_F(HttpClientTest, ARedirectToAServerThatFailsVerificationFails) {
    // The first hop goes to the trusted server, so only the check of the second connection can
    // make these two fail.
    sendGet(server().url("/redirect?to=" + server().untrustedUrl("/ok")), "untrusted");
    sendGet(server().url("/redirect?to=" + server().mismatchedUrl("/ok")), "mismatched");

    ASSERT_TRUE(pumpUntilAnswers(2));
    for (const Answer& answer : answers_) {
        SCOPED_TRACE(answer.tag);
        EXPECT_FALSE(answer.succeeded);
        // "hello" is what /ok returns, so finding it here would mean that the second server had
        // been asked in spite of its certificate.
        EXPECT_NE(answer.body, "hello");
        EXPECT_NE(answer.error, "");
    }
}

TEST_F(HttpClientTest, TheReadTimeOutEndsASlowAnswer) {
    // Half a second against an answer delayed by five: the time-out strikes long before the answer
    // and well within kAnswerLimit.
    client()->setTimeoutForRead(0.5);
    sendGet(server().url("/slow?seconds=5"), "slow");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_FALSE(answers_[0].succeeded);
    EXPECT_EQ(answers_[0].status, HttpResponse::kNoStatus);
    EXPECT_NE(answers_[0].error, "");
}

TEST_F(HttpClientTest, AnAnswerOverTheSizeLimitFails) {
    // The limit is inclusive: with 1000 set, a body of 1000 bytes passes and one of 1001 fails.
    client()->setMaxResponseBytes(1000);
    sendGet(server().url("/big?bytes=1000"), "at the limit");
    sendGet(server().url("/big?bytes=1001"), "over the limit");

    ASSERT_TRUE(pumpUntilAnswers(2));
    EXPECT_TRUE(answers_[0].succeeded);
    EXPECT_EQ(answers_[0].body.size(), 1000u);
    EXPECT_FALSE(answers_[1].succeeded);
    EXPECT_NE(answers_[1].error.find("larger"), std::string::npos) << answers_[1].error;
}

TEST_F(HttpClientTest, MethodsBodiesAndHeadersReachTheServer) {
    struct Case {
        HttpRequest::Method method;
        std::string body;
        std::vector<std::string> headers;
        // What /echo returns: the method, two headers and the body, each after its name. A header
        // that was not sent shows as an empty value, which is how the DELETE and GET cases prove
        // that no content type was added.
        std::string expected;
    };
    const std::vector<Case> cases = {
        // A POST without a content type of its own is sent as a form.
        {HttpRequest::Method::Post, "a=1&b=%20x", {},
         "method=POST\ncontent-type=application/x-www-form-urlencoded\nx-test=\nbody=a=1&b=%20x"},
        {HttpRequest::Method::Post, "", {}, "method=POST\ncontent-type=application/x-www-form-urlencoded\nx-test=\nbody="},
        {HttpRequest::Method::Put, "{}", {"Content-Type: application/json", "X-Test: yes"},
         "method=PUT\ncontent-type=application/json\nx-test=yes\nbody={}"},
        {HttpRequest::Method::Delete, "", {}, "method=DELETE\ncontent-type=\nx-test=\nbody="},
        {HttpRequest::Method::Get, "", {"X-Test: got"}, "method=GET\ncontent-type=\nx-test=got\nbody="},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        HttpRequest* request = makeRequest(server().url("/echo"), std::to_string(i), cases[i].method);
        // Only `length` bytes are sent; what follows in the buffer is not.
        std::string buffer = cases[i].body + "NOT SENT";
        request->setBody(buffer.data(), cases[i].body.size());
        request->setHeaders(cases[i].headers);
        client()->send(request);
    }

    ASSERT_TRUE(pumpUntilAnswers(cases.size()));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(answers_[i].succeeded);
        EXPECT_EQ(answers_[i].body, cases[i].expected);
    }
}

TEST_F(HttpClientTest, RequestsAreTransferredAndAnsweredInTheOrderSent) {
    constexpr int kCount = 5;
    for (int i = 0; i < kCount; ++i) sendGet(server().url("/seq?n=" + std::to_string(i)), std::to_string(i));

    ASSERT_TRUE(pumpUntilAnswers(kCount));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(answers_[i].tag, std::to_string(i));
        // The server counts the requests as they reach it.
        EXPECT_EQ(answers_[i].body, "seq=" + std::to_string(i + 1) + " n=" + std::to_string(i));
    }
}

TEST_F(HttpClientTest, AnswersArriveOnlyInAPassThatIsNotPaused) {
    sendGet(server().url("/ok"), "ok");
    // The answer is now complete but no pass has run, so the callback cannot have been called yet.
    ASSERT_TRUE(waitUntil([] { return client()->getUndeliveredCount() == 1; }));
    EXPECT_TRUE(answers_.empty());

    director()->pause();
    // Passes made during the pause must neither deliver the answer nor lose it: it has to come
    // with the first pass after resume.
    step(3);
    EXPECT_TRUE(answers_.empty());

    director()->resume();
    step(1);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_TRUE(answers_[0].succeeded);
}

TEST_F(HttpClientTest, ARequestWithoutCallbackIsTransferredAndReleased) {
    // Taken before the request exists. If the count returns to this value, the request and
    // whatever Ref objects the client made for it have been freed.
    long before = engine::Ref::liveCount();
    HttpRequest* request = new HttpRequest();
    request->setUrl(server().url("/ok"));
    client()->send(request);
    // Gives up the reference that came with new. From here on the client's own hold must keep the
    // request alive through the transfer.
    request->release();

    // With no callback there is no answer to count, so the pending count tells when the request is
    // done.
    ASSERT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
    EXPECT_EQ(engine::Ref::liveCount(), before);
}

TEST_F(HttpClientTest, TheRequestKeepsItsTargetAliveUntilTheCallbackReturns) {
    auto* target = new AnswerTarget(&targetsDestroyed_, &targetCalls_);
    HttpRequest* request = HttpRequest::create();
    request->setUrl(server().url("/ok"));
    request->setTag("kept");
    // The request has to retain the target here; otherwise the release below would destroy it
    // before the answer comes.
    request->setResponseCallback(target, &AnswerTarget::onAnswer);
    client()->send(request);
    // From here the request is the target's only owner.
    target->release();

    ASSERT_TRUE(pumpUntil([&] { return !targetCalls_.empty(); }));
    // The client and the response hold the request, which holds the target (plus the
    // call's own guard): it is alive in the call, and gone as soon as the call returned.
    EXPECT_EQ(targetCalls_, std::vector<std::string>{"kept refs=2"});
    EXPECT_EQ(targetsDestroyed_, 1);
}

TEST_F(HttpClientTest, DroppingKeepsTheNewestWaitingAndTheTransferInProgress) {
    // An answer that is in but not yet handed over when the queue is trimmed.
    sendGet(server().url("/seq?n=finished"), "finished");
    ASSERT_TRUE(waitUntil([] { return client()->getUndeliveredCount() == 1; }));
    sendGet(server().url("/hold?key=drop"), "in transfer");
    ASSERT_TRUE(waitUntilTransferring());

    for (const char* tag : {"a", "b"}) {
        auto* target = new AnswerTarget(&targetsDestroyed_, &targetCalls_);
        HttpRequest* request = HttpRequest::create();
        request->setUrl(server().url(std::string("/seq?n=") + tag));
        request->setTag(tag);
        request->setResponseCallback(target, &AnswerTarget::onAnswer);
        client()->send(request);
        target->release();
    }
    sendGet(server().url("/seq?n=newest"), "newest");
    ASSERT_EQ(client()->getWaitingCount(), 3u);

    client()->dropAllButNewestWaiting();
    EXPECT_EQ(client()->getWaitingCount(), 1u);
    // The finished answer, the two dropped requests' failures, in transfer, newest.
    EXPECT_EQ(client()->getPendingCount(), 5u);
    EXPECT_EQ(client()->getUndeliveredCount(), 3u);
    EXPECT_TRUE(client()->isDeliveryHeldBack());

    // Nothing is told inside the trim, nor while the transfer in progress runs.
    EXPECT_TRUE(targetCalls_.empty());
    step(3);
    EXPECT_EQ(targetsDestroyed_, 0);
    EXPECT_TRUE(answers_.empty());
    EXPECT_TRUE(targetCalls_.empty());

    server().release("drop");
    ASSERT_TRUE(pumpUntilAnswers(3));
    step(3);
    ASSERT_EQ(answers_.size(), 3u);
    EXPECT_EQ(answers_[0].tag, "finished");
    EXPECT_EQ(answers_[1].tag, "in transfer");
    EXPECT_EQ(answers_[1].body, "held drop");
    EXPECT_EQ(answers_[2].tag, "newest");
    // The dropped ones never reached the server: it counted nothing in between.
    int finishedSeq = std::stoi(answers_[0].body.substr(answers_[0].body.find('=') + 1));
    EXPECT_EQ(answers_[2].body, "seq=" + std::to_string(finishedSeq + 1) + " n=newest");
    // Each was told once that it was dropped, and is gone after that.
    EXPECT_EQ(targetCalls_, (std::vector<std::string>{"a refs=2 dropped", "b refs=2 dropped"}));
    EXPECT_EQ(targetsDestroyed_, 2);
    EXPECT_FALSE(client()->isDeliveryHeldBack());
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, DroppingWithOneOrNoneWaitingDoesNothing) {
    // Goes through the three cases in which there is nothing to drop: an idle client, a transfer
    // with an empty queue, and a transfer with one request waiting. Delivery must not be held back
    // in any of them.
    client()->dropAllButNewestWaiting();
    EXPECT_FALSE(client()->isDeliveryHeldBack());

    sendGet(server().url("/hold?key=one"), "in transfer");
    ASSERT_TRUE(waitUntilTransferring());
    client()->dropAllButNewestWaiting();
    EXPECT_FALSE(client()->isDeliveryHeldBack());

    // The held transfer keeps this request in the queue, so exactly one is waiting when the queue
    // is trimmed.
    sendGet(server().url("/ok"), "waiting");
    client()->dropAllButNewestWaiting();
    EXPECT_FALSE(client()->isDeliveryHeldBack());
    EXPECT_EQ(client()->getWaitingCount(), 1u);

    server().release("one");
    ASSERT_TRUE(pumpUntilAnswers(2));
    EXPECT_EQ(answers_[0].tag, "in transfer");
    EXPECT_EQ(answers_[1].tag, "waiting");
}

TEST_F(HttpClientTest, ShutdownAbortsTheTransferAndAnswersNothing) {
    long before = engine::Ref::liveCount();
    sendGet(server().url("/hold?key=never"), "in transfer");
    ASSERT_TRUE(waitUntilTransferring());
    sendGet(server().url("/ok"), "waiting");

    // Returns without waiting for the held answer, which the server gives only after 10 s:
    // a shutdown that waited for the transfer instead of aborting it would take that long.
    auto started = std::chrono::steady_clock::now();
    client()->shutdown();
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(client()->getPendingCount(), 0u);
    // The passes let the pool drain, so that released requests are really gone before the live
    // count is compared. They would also bring out an answer that had escaped the shutdown.
    step(3);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(engine::Ref::liveCount(), before);

    // The client works again afterwards.
    sendGet(server().url("/ok"), "after");
    ASSERT_TRUE(pumpUntilAnswers(1));
    EXPECT_EQ(answers_[0].tag, "after");
    EXPECT_TRUE(answers_[0].succeeded);
}

TEST_F(HttpClientTest, ResettingTheDirectorDropsAnswersAndSettings) {
    // Both values differ from the defaults of 30 and 60, so the checks below can tell a reset from
    // settings that were left alone.
    client()->setTimeoutForConnect(5);
    client()->setTimeoutForRead(7);
    sendGet(server().url("/ok"), "ok");
    ASSERT_TRUE(waitUntil([] { return client()->getUndeliveredCount() == 1; }));

    // The test does not touch the client itself: resetting the director has to reach it and
    // discard the finished answer.
    director()->reset();
    step(3);
    EXPECT_TRUE(answers_.empty());
    EXPECT_EQ(client()->getPendingCount(), 0u);
    EXPECT_EQ(client()->getTimeoutForConnect(), 30);
    EXPECT_EQ(client()->getTimeoutForRead(), 60);
    // SetUp had put in the test server's bundle, so this shows that the path returns to its
    // built-in value too.
    EXPECT_EQ(client()->getCABundlePath(), build_settings::kCaBundlePath);
}

TEST_F(HttpClientTest, ACallbackThatResetsDropsTheAnswersQueuedBehindIt) {
    HttpRequest* first = makeRequest(server().url("/ok"), "first");
    first->setResponseCallback([this](HttpClient*, HttpResponse* response) {
        answers_.push_back({response->getRequest()->getTag(), response->isSucceeded(), response->getStatusCode(),
                            response->getBodyText(), response->getErrorText()});
        // Resets the client from inside its own delivery, while the second answer is finished and
        // next in line.
        director()->reset();
    });
    client()->send(first);
    sendGet(server().url("/ok"), "second");
    // Both answers must be in before the first pass; otherwise the second might still be in
    // transfer and the case of a queued answer would not be tested.
    ASSERT_TRUE(waitUntil([] { return client()->getUndeliveredCount() == 2; }));

    // This pass delivers the first answer and resets within it. The three that follow show that
    // the second does not turn up late.
    step(1);
    step(3);
    ASSERT_EQ(answers_.size(), 1u);
    EXPECT_EQ(answers_[0].tag, "first");
    EXPECT_EQ(client()->getPendingCount(), 0u);
}

TEST_F(HttpClientTest, ACallbackMaySendAgainAndTrimTheQueue) {
    HttpRequest* first = makeRequest(server().url("/ok"), "first");
    first->setResponseCallback([this](HttpClient*, HttpResponse*) {
        answers_.push_back({"first", true, 200, "", ""});
        for (const char* tag : {"dropped 1", "dropped 2", "kept"}) sendGet(server().url("/ok"), tag);
        client()->dropAllButNewestWaiting();
    });
    client()->send(first);

    // The first one sent may already be in transfer when the queue is trimmed; the one
    // in the middle is always dropped.
    ASSERT_TRUE(pumpUntilAnswers(1));
    ASSERT_TRUE(pumpUntil([] { return client()->getPendingCount() == 0; }));
    step(3);
    ASSERT_GE(answers_.size(), 2u);
    EXPECT_EQ(answers_.back().tag, "kept");
    EXPECT_TRUE(answers_.back().succeeded);
    // The one in the middle is told once that it failed, with no status and no body.
    int middle = 0;
    for (const Answer& answer : answers_) {
        if (answer.tag != "dropped 2") continue;
        ++middle;
        EXPECT_FALSE(answer.succeeded);
        EXPECT_EQ(answer.status, HttpResponse::kNoStatus);
        EXPECT_EQ(answer.body, "");
    }
    EXPECT_EQ(middle, 1);
}
