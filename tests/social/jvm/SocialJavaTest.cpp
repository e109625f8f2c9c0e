#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "RecordingDelegate.h"
#include "StandInServer.h"
#include "core/BaseAlertLayer.h"
#include "core/Localization.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/text/Label.h"
#include "server/JSONManager.h"
#include "social/AskFriendHeartLayer.h"
#include "social/InviteFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "support/BridgeNatives.h"
#include "support/TouchDriver.h"

using namespace engine;
using server_testing::StandInServer;

namespace {

constexpr const char* kDevice = "org/gameengine/standin/Device";
constexpr float kFrame = 1.0f / 60;

class SocialJavaTest : public testing_support::JavaVmTest {
protected:
    static void SetUpTestSuite() {
        if (server_) return;
        server_ = new StandInServer;
        started_ = server_->start(build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword);
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        JavaVmTest::SetUp();
        ASSERT_TRUE(started_) << server_->errorText();
        ASSERT_TRUE(server_->reset());
        static bool bound = false;
        if (!bound) testing_support::bindBridgeNatives(env_);
        bound = true;
        director()->reset();
        View* view = View::create();
        view->setFrameSize(640, 960);
        view->setDesignResolutionSize(640, 960);
        director()->setView(view);
        environment_.setUp();
        HttpClient::getInstance()->setCABundlePath(server_->caBundlePath());
        JSONManager::setBaseURLForTesting(server_->baseURL());
        director()->runWithScene(Scene::create());
        frame();
        // A guest, the player 10001 of a fresh server, with the seeded inbox and friends.
        server_testing::RecordingDelegate login;
        JSONManager* request = JSONManager::create();
        request->setDelegate(&login);
        request->loginWithInfo(nullptr, nullptr);
        ASSERT_TRUE(framesUntil([&] { return !login.calls.empty(); }));
        UserInfo::sharedInfo()->setUserID("10001");
        UserInfo::sharedInfo()->setLife(3);
        UserInfo::sharedInfo()->initFriendListArray();
        UserInfo::sharedInfo()->initMessageBoxArray();
    }

    void TearDown() override {
        director()->reset();
        HttpClient::getInstance()->reset();
        JSONManager::setBaseURLForTesting("");
        environment_.tearDown();
        JavaVmTest::TearDown();
    }

    static Director* director() { return Director::getInstance(); }

    // One frame: the Java side's queued results first, as the host delivers them.
    void frame() {
        deliverPending();
        director()->mainLoop(kFrame);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    bool framesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool settle() { return framesUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; }); }

    template <class Screen>
    Screen* show(Screen* screen) {
        Scene* scene = Scene::create();
        scene->addChild(screen);
        director()->replaceScene(scene);
        frame();
        EXPECT_TRUE(settle());
        for (int i = 0; i < 60; ++i) frame();  // the entry motions
        return screen;
    }
    void press(Menu* rows, int row) {
        ASSERT_NE(rows, nullptr);
        testing_support::TouchDriver::tapCentreOf(rows->getChildByTag(row));
        frame();
        EXPECT_TRUE(settle());
    }

    void setLoggedIn(bool loggedIn) {
        callStaticVoid(kDevice, "setLoggedIn", "(Z)V", loggedIn ? JNI_TRUE : JNI_FALSE);
    }
    void setWallPostOutcome(const char* outcome) {
        jclass type = env_->FindClass("org/gameengine/standin/Device$Outcome");
        ASSERT_NE(type, nullptr);
        jfieldID field = env_->GetStaticFieldID(type, outcome, "Lorg/gameengine/standin/Device$Outcome;");
        jobject value = env_->GetStaticObjectField(type, field);
        callStaticVoid(kDevice, "setWallPostOutcome", "(Lorg/gameengine/standin/Device$Outcome;)V", value);
        env_->DeleteLocalRef(value);
        env_->DeleteLocalRef(type);
    }

    std::string callsTo(const std::string& method) {
        std::string found;
        for (const std::string& call : calls())
            if (call.find(method) != std::string::npos) found += call + "\n";
        return found;
    }
    static std::string boxText(Node* screen) {
        for (Node* child : screen->getChildren())
            if (auto* box = dynamic_cast<BaseAlertLayer*>(child)) return box->getContentLabel()->getString();
        return "";
    }

    uikit_testing::UiKitEnvironment environment_;
    static inline StandInServer* server_ = nullptr;
    static inline bool started_ = false;
};

TEST_F(SocialJavaTest, SendPostsTheGiveLifeLinkOnlyWithASession) {
    MessageBoxLayer* screen = show(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    press(screen->getRowMenu(), 1);  // Ben Tanaka asks for a heart
    EXPECT_EQ(callsTo("shareFacebookWithDict"), "") << "no session, no post";
    EXPECT_EQ(server_->log("/readMessage").size(), 1u) << "the heart is sent all the same";

    setLoggedIn(true);
    server_->control(R"({"op":"add_message","userId":"10001","senderId":"20003","msgType":0})");
    screen = show(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    press(screen->getRowMenu(), 3);  // さくら Tanaka asks: the name goes out encoded
    EXPECT_EQ(callsTo("shareFacebookWithDict"),
              "AndroidBridge.shareFacebookWithDict(\"life\", \"" + server_->baseURL() +
                  "/fbSharingGiveLife?device=android&lang=en&friendName=%E3%81%95%E3%81%8F%E3%82%89%20Tanaka\", \"give\")\n");
}

TEST_F(SocialJavaTest, AskPostsTheReceiveLifeLinkOnlyWithASession) {
    setLoggedIn(true);
    AskFriendHeartLayer* screen = show(AskFriendHeartLayer::create(true, false));
    press(screen->getRowMenu(), 0);
    EXPECT_EQ(callsTo("shareFacebookWithDict"),
              "AndroidBridge.shareFacebookWithDict(\"life\", \"" + server_->baseURL() +
                  "/fbSharingReceiveLife?device=android&lang=en&friendName=Aiko%20Tanaka\", \"request\")\n");
    EXPECT_FALSE(dynamic_cast<MenuItem*>(screen->getRowMenu()->getChildByTag(0))->isEnabled());
}

TEST_F(SocialJavaTest, InviteRecordsTheWallPostAndShowsItsResult) {
    InviteFriendLayer* screen = show(InviteFriendLayer::create(true, false, kInviteFromFriendRanking));
    press(screen->getRowMenu(), 0);
    const std::string post = callsTo("postToFriendWallWithFacebookID");
    EXPECT_NE(post.find("\"200000000000001\""), std::string::npos) << post;
    EXPECT_NE(post.find(build_settings::kProductPageUrl), std::string::npos) << post;
    frames(2);
    EXPECT_EQ(boxText(screen), getStringWithKey("INVITE_SENT_SUCCESS"));
    screen->baseAlertLayerDidClickClose(dynamic_cast<BaseAlertLayer*>(screen->getChildren().back()));

    setWallPostOutcome("FAIL");
    press(screen->getRowMenu(), 1);
    frames(2);
    EXPECT_EQ(boxText(screen), getStringWithKey("ALERT_SERVER_ERROR"));
}

}  // namespace
