#pragma once

#include <functional>

#include "StandInServerSession.h"
#include "server/JSONManager.h"
#include "support/EngineFixture.h"

namespace server_testing {

// A request object that tells when it is destroyed.
class WatchedJSONManager : public JSONManager {
public:
    static WatchedJSONManager* create(bool* destroyed) {
        auto* manager = engine::createAutoreleased<WatchedJSONManager>();
        manager->destroyed_ = destroyed;
        return manager;
    }
    ~WatchedJSONManager() override {
        if (destroyed_) *destroyed_ = true;
    }

private:
    bool* destroyed_ = nullptr;
};

// The engine with the HTTP client pointed at one stand-in server per test program, reset
// before every test; the form's common values are fixed to kCommon* of OperationCases.h.
class StandInServerFixture : public testing_support::EngineFixture {
protected:
    static constexpr auto kAnswerLimit = StandInServerSession::kAnswerLimit;

    static void SetUpTestSuite() { StandInServerSession::start(); }
    static void TearDownTestSuite() { StandInServerSession::stop(); }

    void SetUp() override {
        EngineFixture::SetUp();
        ASSERT_TRUE(StandInServerSession::connect()) << StandInServerSession::errorText();
    }

    void TearDown() override {
        StandInServerSession::disconnect();
        EngineFixture::TearDown();
    }

    static engine::HttpClient* client() { return StandInServerSession::client(); }
    static StandInServer& server() { return StandInServerSession::server(); }

    // Runs passes of the main loop until `done` holds, while the transfers take their real
    // time; false after the limit.
    static bool pumpUntil(const std::function<bool()>& done) { return StandInServerSession::pumpUntil(done); }

    // Sends one operation on a new request object and waits for its one callback.
    bool sendAndWait(const std::function<void(JSONManager*)>& send, RecordingDelegate& delegate) {
        std::size_t before = delegate.calls.size();
        JSONManager* manager = JSONManager::create();
        manager->setDelegate(&delegate);
        send(manager);
        return pumpUntil([&] { return delegate.calls.size() > before && client()->getPendingCount() == 0; });
    }

    // A guest login, which makes the player 10001 on a freshly reset server.
    bool loginAsGuest(RecordingDelegate& delegate) {
        return sendAndWait([](JSONManager* m) { m->loginWithInfo(nullptr, nullptr); }, delegate);
    }
};

}  // namespace server_testing
