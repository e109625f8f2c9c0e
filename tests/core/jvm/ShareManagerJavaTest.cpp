/*
 * Checks which AndroidBridge calls ShareManager makes on the Java side, and with which arguments.
 * A test calls the manager with the Java VM running, then compares the Java call log, read through
 * calls() or lastCall(), with exact text. The friend wall tests also depend on the current
 * language and on the localization table, so that table is reset before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "core/CoreTestSettings.h"
#include "core/Localization.h"
#include "core/ShareManager.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"

namespace {

class ShareManagerJavaTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        // The table outlives a single test. Without this reset, the test that expects bare keys
        // could still find the Japanese texts loaded by the test before it.
        resetLocalizationTable();
    }
    void TearDown() override {
        resetLocalizationTable();
        JavaVmTest::TearDown();
    }

    core_testing::CoreTestSettings settings_;
};

TEST_F(ShareManagerJavaTest, ForwardsToTheBridge) {
    ShareManager* manager = ShareManager::sharedInstance();
    auto* share = engine::Dictionary::create();
    share->setObject(engine::String::create("ranking"), "action");
    share->setObject(engine::String::create("https://x/fbSharingOne?r=1"), "link");
    share->setObject(engine::String::create("rank"), "path");

    EXPECT_FALSE(manager->isFacebookCurrentlyLoggedIn());
    manager->openFacebookSession();
    manager->loginFacebook();
    manager->logoutFacebook();
    manager->shareFacebookWithDict(share);
    manager->publishInstall();
    // Changes the login state on the Java side between two identical queries. The first had to
    // give false and the next must give true, so an answer remembered from the first would fail.
    callStaticVoid("org/gameengine/standin/Device", "setLoggedIn", "(Z)V", static_cast<jboolean>(JNI_TRUE));
    EXPECT_TRUE(manager->isFacebookCurrentlyLoggedIn());

    // The whole log is compared, so a missing, extra or reordered call fails. The dictionary
    // arrives as three separate strings in the order action, link, path.
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "AndroidBridge.isFacebookCurrentlyLoggedIn()",
                           "AndroidBridge.openFacebookSession()",
                           "AndroidBridge.loginFacebook()",
                           "AndroidBridge.logoutFacebook()",
                           "AndroidBridge.shareFacebookWithDict(\"ranking\", \"https://x/fbSharingOne?r=1\", \"rank\")",
                           "AndroidBridge.publishInstall()",
                           "AndroidBridge.isFacebookCurrentlyLoggedIn()",
                       }));
}

TEST_F(ShareManagerJavaTest, FriendWallInvitationCarriesTheProductPageAndTheLocalisedTexts) {
    // The emoji takes four bytes in UTF-8 but a surrogate pair in a Java string, so it shows that
    // the conversion keeps such characters whole.
    settings_.writeResource("Localized_jp.txt",
                            "\"FB_INVITE_FRIEND_DESCRIPTION\" = \"一緒に遊ぼう！😀\";\n"
                            "\"FB_INVITE_FRIEND_NAME\" = \"Plimbo\";\n");
    setLanguage(kLanguageJapanese);
    const std::string page = build_settings::kProductPageUrl;
    ASSERT_EQ(page.substr(page.size() - 10), "/plimbo-jp");

    ShareManager::sharedInstance()->postToFacebookFriendWallWithID("100000000000042");
    EXPECT_EQ(lastCall(), "AndroidBridge.postToFriendWallWithFacebookID(\"100000000000042\", \"" + page +
                              "\", \"一緒に遊ぼう！😀\", \"Plimbo\")");
}

TEST_F(ShareManagerJavaTest, FriendWallInvitationWithoutTextsPassesTheKeys) {
    setLanguage(kLanguageJapanese);  // no file: texts read as their keys
    ShareManager::sharedInstance()->postToFacebookFriendWallWithID("7");
    EXPECT_EQ(lastCall(), "AndroidBridge.postToFriendWallWithFacebookID(\"7\", \"" +
                              std::string(build_settings::kProductPageUrl) +
                              "\", \"FB_INVITE_FRIEND_DESCRIPTION\", \"FB_INVITE_FRIEND_NAME\")");
}

}  // namespace
