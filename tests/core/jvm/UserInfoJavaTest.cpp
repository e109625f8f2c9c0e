/*
 * Checks how UserInfo works with the app version and the weekly reminder held on the Java side. A
 * test puts a version on the Java Device class, creates the profile through sharedInfo(), and then
 * compares the latest version it holds with the installed one through shouldPopAppUpdateAlert().
 * The version has to be installed before the first sharedInfo() call, because the profile takes
 * its starting value from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "JavaVmFixture.h"
#include "core/CoreTestSettings.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/jni/JniStrings.h"

namespace {

// The profile's use of the Java side: the installed version and the weekly reminder.
class UserInfoJavaTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        // The profile is shared by the whole process, so it is dropped here to make the next
        // sharedInfo() read the version that the test installs.
        UserInfo::resetForTesting();
    }
    void TearDown() override {
        UserInfo::resetForTesting();
        JavaVmTest::TearDown();
    }

    // A null version is passed on as a Java null, which stands for a device that reports no
    // version. Otherwise the local reference is released here, since the test thread does not
    // return to Java to have it freed.
    void installVersion(const char* version) {
        jstring text = version ? engine::toJavaString(env_, version) : nullptr;
        callStaticVoid("org/gameengine/standin/Device", "setAppVersionNumber", "(Ljava/lang/String;)V", text);
        if (text) env_->DeleteLocalRef(text);
    }

    core_testing::CoreTestSettings settings_;
};

TEST_F(UserInfoJavaTest, LatestVersionStartsAsTheInstalledOne) {
    installVersion("1.9");
    UserInfo* info = UserInfo::sharedInfo();
    EXPECT_STREQ(info->getLatestAppVersion(), "1.9");
    EXPECT_FALSE(info->shouldPopAppUpdateAlert());
}

TEST_F(UserInfoJavaTest, UpdatePromptWhenTheTextsDifferInAnyCharacter) {
    installVersion("1.9");
    UserInfo* info = UserInfo::sharedInfo();
    struct Case {
        const char* latest;
        bool prompt;
    };
    // The comparison is of text, not of version order: the older 1.8, a trailing space and an
    // empty string all prompt. The repeated 1.9 at the end shows that the prompt goes away again
    // once the texts match.
    const Case cases[] = {
        {"1.9", false},  {"1.10", true}, {"2.0", true}, {"1.8", true},
        {"1.9 ", true},  {"1.90", true}, {"", true},    {"1.9", false},
    };
    for (const Case& c : cases) {
        info->setLatestAppVersion(c.latest);
        EXPECT_EQ(info->shouldPopAppUpdateAlert(), c.prompt) << "server \"" << c.latest << "\"";
    }
    // The installed version is asked for again each time.
    info->setLatestAppVersion("1.10");
    installVersion("1.10");
    EXPECT_FALSE(info->shouldPopAppUpdateAlert());
}

TEST_F(UserInfoJavaTest, NoInstalledVersionMeansNoPrompt) {
    installVersion(nullptr);
    UserInfo* info = UserInfo::sharedInfo();
    EXPECT_STREQ(info->getLatestAppVersion(), "");
    info->setLatestAppVersion("2.0");
    EXPECT_FALSE(info->shouldPopAppUpdateAlert());
}

TEST_F(UserInfoJavaTest, AnInstalledVersionTooLongForTheBufferStillEqualsItself) {
    const std::string longVersion = "1.97.0-build-2024-05-10-release-candidate";
    installVersion(longVersion.c_str());
    UserInfo* info = UserInfo::sharedInfo();
    // The version has 41 characters and the profile keeps the first 29, ending in "-relea". The
    // installed text must be cut in the same way before comparing, or the app would prompt for its
    // own version.
    EXPECT_EQ(std::string(info->getLatestAppVersion()), longVersion.substr(0, 29));
    EXPECT_FALSE(info->shouldPopAppUpdateAlert());
    info->setLatestAppVersion(longVersion.c_str());
    EXPECT_FALSE(info->shouldPopAppUpdateAlert());
    info->setLatestAppVersion("1.98");
    EXPECT_TRUE(info->shouldPopAppUpdateAlert());
}

TEST_F(UserInfoJavaTest, WeeklyCountDownSetsTheRemindersTimeInTheCurrentLanguage) {
    UserInfo* info = UserInfo::sharedInfo();
    info->setWeeklyCountDownMinute(10);
    EXPECT_EQ(lastCall(), "AndroidBridge.setLocalPushWithWeeklyCountDownMinute(10, 0)");
    setLanguage(kLanguageJapanese);
    // The second argument follows the language at the time of the call: 0 before the switch and 2
    // after it. The minutes pass through unchanged.
    info->setWeeklyCountDownMinute(4320);
    EXPECT_EQ(lastCall(), "AndroidBridge.setLocalPushWithWeeklyCountDownMinute(4320, 2)");
}

}  // namespace
