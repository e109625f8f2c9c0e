/*
 * Runs the Android bridge and the share manager in a process that has no Java VM. Questions must
 * answer false or null, commands must return whatever their arguments, and failed look-ups must
 * leave a trace in the log. The fixture collects log lines while a test runs. The share manager is
 * also checked to be a single object that outlives a drain of the autorelease pool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AndroidBridge.h"
#include "core/ShareManager.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#ifdef TESTS_WITH_JAVA_HOST
#include "engine/jni/JniSupport.h"
#endif

namespace {

// A process without a Java VM (the desktop tests, or a library loaded before the hook):
// every bridge operation is silent and answers false or null.
class AndroidBridgeWithoutJavaTest : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef TESTS_WITH_JAVA_HOST
        // Where a Java host is built in, a VM already present would make the answers below
        // meaningless, so the test stops here.
        ASSERT_EQ(engine::JniSupport::getJavaVM(), nullptr);
#endif
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
        engine::setLogSink({});
        engine::AutoreleasePool::shared().drain();
    }

    std::vector<std::string> log_;
};

TEST_F(AndroidBridgeWithoutJavaTest, QuestionsReadFalseAndTextsNull) {
    EXPECT_FALSE(AndroidBridge::isFacebookLoggingIn());
    EXPECT_FALSE(AndroidBridge::isFacebookCurrentlyLoggedIn());
    EXPECT_EQ(AndroidBridge::getDeviceID(), nullptr);
    EXPECT_EQ(AndroidBridge::getAppVersion(), nullptr);
    EXPECT_EQ(AndroidBridge::getAppVersionNumOnly(), nullptr);
    // The manager must pass on the bridge's answer rather than one of its own.
    EXPECT_FALSE(ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn());
}

TEST_F(AndroidBridgeWithoutJavaTest, CommandsDoNothingWhateverTheirArguments) {
    auto* share = engine::Dictionary::create();
    share->setObject(engine::String::create("item"), "action");
    auto* ids = engine::Array::create();
    ids->addObject(engine::String::create("gem_100"));
    AndroidBridge::loginFacebook();
    AndroidBridge::logoutFacebook();
    AndroidBridge::openFacebookSession();
    AndroidBridge::shareFacebookWithDict(share);
    AndroidBridge::shareFacebookWithDict(nullptr);
    AndroidBridge::postToFriendWallWithFacebookID("1", "link", "description", "name");
    AndroidBridge::postToFriendWallWithFacebookID(nullptr, nullptr, nullptr, nullptr);
    AndroidBridge::publishInstall();
    AndroidBridge::openURLWithAddressStr("https://example.com");
    AndroidBridge::openURLWithAddressStr(nullptr);
    AndroidBridge::openPlimboFacebookPage();
    AndroidBridge::openVeltoFacebookPage();
    AndroidBridge::setLocalPushWithWeeklyCountDownMinute(10, 2);
    AndroidBridge::startPuchasingProgressWithProductID("gem_100");
    AndroidBridge::getProductInfoWithProductIDs(ids);
    AndroidBridge::getProductInfoWithProductIDs(nullptr);
    AndroidBridge::setUpInAppBilling();
    AndroidBridge::registerServerPush();
    AndroidBridge::quitApp();
    AndroidBridge::appToBackground();
    ShareManager::sharedInstance()->postToFacebookFriendWallWithID("1");
    // Each failed look-up is reported in the log, by name.
    bool named = false;
    // One of the last bridge calls is looked for, so its name in the log also shows that the calls
    // before it returned.
    for (const std::string& line : log_) named = named || line.find("appToBackground") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(AndroidBridgeWithoutJavaTest, ShareManagerIsOneObjectForTheProcess) {
    ShareManager* manager = ShareManager::sharedInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(ShareManager::sharedInstance(), manager);
    // If the pool held the only reference, this drain would destroy the manager and the checks
    // after it would fail.
    engine::AutoreleasePool::shared().drain();
    EXPECT_EQ(ShareManager::sharedInstance(), manager);
    EXPECT_GE(manager->referenceCount(), 1u);
}

}  // namespace
