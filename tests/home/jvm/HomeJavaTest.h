#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "StandInServerSession.h"
#include "app/PlatformCallbacks.h"
#include "com_qv_AndroidBridge_AndroidBridge.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "server/JSONManager.h"
#include "support/EngineFixture.h"
#include "support/TouchDriver.h"

namespace home_testing {

using engine::Director;
using engine::HttpClient;
using engine::KeyValueStore;
using engine::Vec2;
using engine::View;
using server_testing::StandInServer;
using testing_support::TouchDriver;

// The home screens driven against the Java stand-ins (a Java VM in the test process, its
// bridge class bound to this process's natives) and the local stand-in game server over
// HTTPS, one frame of 1/60 s at a time.
class HomeJavaTest : public testing_support::JavaVmTest {
protected:
    using Session = server_testing::StandInServerSession;
    static constexpr const char* kBridge = "com/qv/AndroidBridge/AndroidBridge";
    static constexpr const char* kDevice = "org/gameengine/standin/Device";
    static constexpr float kFrame = 1.0f / 60;

    // The server only: the form's common values stay the Java side's own, not the fixed ones
    // the session's connect() sets.
    static void SetUpTestSuite() { Session::start(); }
    static void TearDownTestSuite() { Session::stop(); }

    void SetUp() override {
        JavaVmTest::SetUp();
        ASSERT_TRUE(Session::isStarted()) << Session::errorText();
        ASSERT_TRUE(server().reset());
        static bool bound = false;
        if (!bound) bindBridgeNatives();
        bound = true;
        testing_support::resetEngineAtDesignSize();
        environment_.setUp();
        HttpClient::getInstance()->setCABundlePath(server().caBundlePath());
        JSONManager::setBaseURLForTesting(server().baseURL());
    }

    void TearDown() override {
        director()->reset();
        HttpClient::getInstance()->reset();
        JSONManager::setBaseURLForTesting("");
        environment_.tearDown();
        JavaVmTest::TearDown();
    }

    static Director* director() { return Director::getInstance(); }
    static KeyValueStore* store() { return KeyValueStore::getInstance(); }
    static UserInfo* profile() { return UserInfo::sharedInfo(); }
    static StandInServer& server() { return Session::server(); }

    // One frame: the Java side's queued results first, as the host delivers them.
    void frame() {
        deliverPending();
        director()->mainLoop(kFrame);
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }
    // Frames while the transfers take their real time; false after 20 s.
    bool framesUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    void tap(Vec2 at) {
        TouchDriver::tap(at);
        frame();
    }

    // A second process on the same device: a new profile, the stored settings kept.
    static void restartProcess() { UserInfo::resetForTesting(); }

    static engine::Node* currentScreen() { return PlatformCallbacks::currentScreen(); }

    // Takes the screen off the stage while the one request of its list is under way: the
    // request is detached at once, and the frames then run until its answer has come.
    void leaveWhileWaiting(engine::Array* requests) {
        ASSERT_EQ(requests->count(), 1u);
        engine::RefPtr<JSONManager> request(static_cast<JSONManager*>(requests->objectAtIndex(0)));
        engine::Scene* other = engine::Scene::create();
        other->addChild(engine::Layer::create());
        director()->replaceScene(other);
        frame();
        EXPECT_EQ(request->getDelegate(), nullptr);
        ASSERT_TRUE(framesUntil([] { return HttpClient::getInstance()->getPendingCount() == 0; }));
        frames(2);
    }

    // Sets one of the stand-in device's outcomes ("setLoginOutcome", "setWallPostOutcome", ...)
    // to SUCCESS, FAIL, CANCEL or NONE.
    void setDeviceOutcome(const char* setter, const char* outcome) {
        jclass type = env_->FindClass("org/gameengine/standin/Device$Outcome");
        ASSERT_NE(type, nullptr);
        jfieldID field = env_->GetStaticFieldID(type, outcome, "Lorg/gameengine/standin/Device$Outcome;");
        jobject value = env_->GetStaticObjectField(type, field);
        callStaticVoid(kDevice, setter, "(Lorg/gameengine/standin/Device$Outcome;)V", value);
        env_->DeleteLocalRef(value);
        env_->DeleteLocalRef(type);
    }

    bool javaCalled(const std::string& text) {
        for (const std::string& call : calls())
            if (call.find(text) != std::string::npos) return true;
        return false;
    }

    uikit_testing::UiKitEnvironment environment_;

    // The Java bridge class's natives, bound to this process's own (the library's) functions.
    void bindBridgeNatives() {
        const JNINativeMethod natives[] = {
            {const_cast<char*>("loginSuccessWithInfo"),
             const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_loginSuccessWithInfo)},
            {const_cast<char*>("facebookDidLoginFailed"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_facebookDidLoginFailed)},
            {const_cast<char*>("facebookDidLogoutSuccess"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_facebookDidLogoutSuccess)},
            {const_cast<char*>("getPurchaseListSuccessWithInfo"), const_cast<char*>("([Ljava/lang/String;)V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_getPurchaseListSuccessWithInfo)},
            {const_cast<char*>("inAppPurchaseDidSuccess"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidSuccess)},
            {const_cast<char*>("inAppPurchaseDidFail"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidFail)},
            {const_cast<char*>("androidInAppBillingFailedSetup"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_androidInAppBillingFailedSetup)},
            {const_cast<char*>("postToFacebookWallDidSuccess"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidSuccess)},
            {const_cast<char*>("postToFacebookWallDidFail"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidFail)},
            {const_cast<char*>("postToFacebookWallDidCancel"), const_cast<char*>("()V"),
             reinterpret_cast<void*>(&Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidCancel)},
        };
        jclass bridge = env_->FindClass(kBridge);
        ASSERT_NE(bridge, nullptr);
        ASSERT_EQ(env_->RegisterNatives(bridge, natives, sizeof natives / sizeof natives[0]), 0);
        env_->DeleteLocalRef(bridge);
    }
};

}  // namespace home_testing
