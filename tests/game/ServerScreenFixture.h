#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayScreenFixture.h"
#include "core/BaseAlertLayer.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "server/JSONManager.h"
#include "server/JSONManagerDelegate.h"
#include "server/StandInServerSession.h"
#include "support/TouchDriver.h"

namespace game_testing {

// The play screen's surroundings with the stand-in server behind the HTTP client: a
// screen's requests reach it for real, and a test reads what the server received and
// scripts its faults. The player is the guest the server makes on a first login.
class ServerScreenFixture : public PlayScreenFixture {
protected:
    static void SetUpTestSuite() { server_testing::StandInServerSession::start(); }
    static void TearDownTestSuite() { server_testing::StandInServerSession::stop(); }

    void SetUp() override {
        PlayScreenFixture::SetUp();
        ASSERT_TRUE(server_testing::StandInServerSession::connect())
            << server_testing::StandInServerSession::errorText();
    }
    void TearDown() override {
        server_testing::StandInServerSession::disconnect();
        PlayScreenFixture::TearDown();
    }

    static server_testing::StandInServer& server() { return server_testing::StandInServerSession::server(); }
    static engine::HttpClient* client() { return server_testing::StandInServerSession::client(); }
    static bool pumpUntil(const std::function<bool()>& done) {
        return server_testing::StandInServerSession::pumpUntil(done);
    }
    // Until every request has been answered and handed over.
    static bool pumpUntilAnswered() {
        return pumpUntil([] { return client()->getPendingCount() == 0; });
    }

    // Logs in as a guest and takes the user id into the profile; false when it fails.
    bool loginAsGuest() {
        struct Login : JSONManagerDelegate {
            std::string userId;
            bool done = false;
            void jsonManagerDidParseLoginWithDict(engine::Dictionary* answer, JSONManager*, engine::String*) override {
                userId = answer ? answer->valueForKey("id") : "";
                done = true;
            }
            void jsonManagerDidFail(JSONManager*, const char*) override { done = true; }
        } login;
        JSONManager* request = JSONManager::create();
        request->setDelegate(&login);
        request->loginWithInfo(nullptr, nullptr);
        if (!pumpUntil([&] { return login.done; }) || login.userId.empty()) return false;
        UserInfo::sharedInfo()->setUserID(login.userId.c_str());
        return server().control(R"({"op":"clear_log"})").HasMember("ok");
    }

    // The requests the server received on the path, in order.
    static std::vector<server_testing::LoggedRequest> requestsTo(const std::string& path) {
        return server().log(path);
    }
    static std::string field(const server_testing::LoggedRequest& request, const std::string& name) {
        for (const auto& entry : request.fields) {
            if (entry.first == name) return entry.second;
        }
        return "(none)";
    }

    // The message boxes directly under `parent`, in drawing order.
    static std::vector<BaseAlertLayer*> boxesOn(engine::Node* parent) {
        std::vector<BaseAlertLayer*> boxes;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* box = dynamic_cast<BaseAlertLayer*>(child)) boxes.push_back(box);
        }
        return boxes;
    }

    // Taps the centre of a node with a finger and runs one pass.
    static void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        testing_support::TouchDriver::tapCentreOf(node);
        step();
    }
};

}  // namespace game_testing
