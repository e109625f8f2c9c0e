/*
 * Runs the C++ bridge against Java classes in a virtual machine and checks what crosses JNI in
 * both directions. Setters on the Java Device class decide the answers, the bridge is called, and
 * the Java call log, read through calls() and lastCall(), shows each call with its arguments.
 * Further tests cover null and cut texts, characters outside ASCII and look-ups that fail. Those
 * failures show as lines in logLines_, which stays empty when the calls get through.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "core/AndroidBridge.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/jni/JniStrings.h"

namespace {

const char* const kDevice = "org/gameengine/standin/Device";

class AndroidBridgeJavaTest : public testing_support::JavaVmTest {
protected:
    void TearDown() override {
        // The class override and the autorelease pool outlast a single test, so both are cleared
        // here, before the base class's own teardown.
        AndroidBridge::setJavaClassForTesting(nullptr);
        engine::AutoreleasePool::shared().drain();
        JavaVmTest::TearDown();
    }

    void setDeviceText(const char* method, const std::string& text) {
        jstring value = engine::toJavaString(env_, text);
        callStaticVoid(kDevice, method, "(Ljava/lang/String;)V", value);
        // A local reference lasts until native code returns to Java or deletes it. The test is not
        // called from Java, so it deletes its own.
        env_->DeleteLocalRef(value);
    }

    void setDeviceFlag(const char* method, bool value) {
        callStaticVoid(kDevice, method, "(Z)V", static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
    }

    static engine::Dictionary* shareDictionary(const std::string& action, const std::string& link,
                                               const std::string& path) {
        // In setObject the value comes first and the key second. The dictionary is autoreleased,
        // so it must be used before the pool is drained, which the fixture does in TearDown.
        auto* share = engine::Dictionary::create();
        share->setObject(engine::String::create(action), "action");
        share->setObject(engine::String::create(link), "link");
        share->setObject(engine::String::create(path), "path");
        return share;
    }

    static engine::Array* textArray(const std::vector<std::string>& texts) {
        auto* array = engine::Array::create();
        for (const std::string& text : texts) array->addObject(engine::String::create(text));
        return array;
    }

    // Every operation once, as a caller would make it.
    static void callEveryOperation() {
        // There are 21 calls here. The last test counts log lines and Java calls against that
        // number, so an operation added here changes its 26 and its 21.
        AndroidBridge::isFacebookCurrentlyLoggedIn();
        AndroidBridge::isFacebookLoggingIn();
        AndroidBridge::loginFacebook();
        AndroidBridge::logoutFacebook();
        AndroidBridge::openFacebookSession();
        AndroidBridge::shareFacebookWithDict(shareDictionary("item", "https://x/fbSharingUseItem", "use"));
        AndroidBridge::postToFriendWallWithFacebookID("1", "link", "description", "name");
        AndroidBridge::publishInstall();
        AndroidBridge::getDeviceID();
        AndroidBridge::openURLWithAddressStr("https://example.com");
        AndroidBridge::openPlimboFacebookPage();
        AndroidBridge::openVeltoFacebookPage();
        AndroidBridge::getAppVersion();
        AndroidBridge::getAppVersionNumOnly();
        AndroidBridge::setLocalPushWithWeeklyCountDownMinute(10, 2);
        AndroidBridge::startPuchasingProgressWithProductID("gem_100");
        AndroidBridge::getProductInfoWithProductIDs(textArray({"gem_100"}));
        AndroidBridge::setUpInAppBilling();
        AndroidBridge::registerServerPush();
        AndroidBridge::quitApp();
        AndroidBridge::appToBackground();
    }
};

// One operation with the log line it must produce. The call is a std::function and not a function
// pointer because one of the cases captures a local variable.
struct CallCase {
    const char* name;
    std::function<void()> call;
    std::string expected;  // the stand-in's call log line
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Each operation reaches its Java method with its arguments; the look-up by the exact
// signature the stand-in declares is what lets the call through at all.
TEST_F(AndroidBridgeJavaTest, EachOperationCallsItsJavaMethodWithItsArguments) {
    const std::string link = std::string(build_settings::kGameServerBaseUrl) + "/fbSharingUseItem?id=1";
    // Some expected lines differ from the C++ call: getDeviceID reaches getAndroidUDID,
    // getAppVersion passes an empty text its caller never gave, and the two page calls pass an app
    // link followed by a web address from the build settings. The -5 shows that a negative number
    // goes through unchanged.
    const std::vector<CallCase> cases = {
        {"isFacebookCurrentlyLoggedIn", [] { AndroidBridge::isFacebookCurrentlyLoggedIn(); },
         "AndroidBridge.isFacebookCurrentlyLoggedIn()"},
        {"isFacebookLoggingIn", [] { AndroidBridge::isFacebookLoggingIn(); }, "AndroidBridge.isFacebookLoggingIn()"},
        {"loginFacebook", [] { AndroidBridge::loginFacebook(); }, "AndroidBridge.loginFacebook()"},
        {"logoutFacebook", [] { AndroidBridge::logoutFacebook(); }, "AndroidBridge.logoutFacebook()"},
        {"openFacebookSession", [] { AndroidBridge::openFacebookSession(); }, "AndroidBridge.openFacebookSession()"},
        {"shareFacebookWithDict",
         [&] { AndroidBridge::shareFacebookWithDict(shareDictionary("item", link, "use")); },
         "AndroidBridge.shareFacebookWithDict(\"item\", " + quoted(link) + ", \"use\")"},
        {"postToFriendWallWithFacebookID",
         [] { AndroidBridge::postToFriendWallWithFacebookID("100001", "https://x/plimbo-jp", "Come", "Plimbo"); },
         "AndroidBridge.postToFriendWallWithFacebookID(\"100001\", \"https://x/plimbo-jp\", \"Come\", \"Plimbo\")"},
        {"publishInstall", [] { AndroidBridge::publishInstall(); }, "AndroidBridge.publishInstall()"},
        {"getDeviceID", [] { AndroidBridge::getDeviceID(); }, "AndroidBridge.getAndroidUDID()"},
        {"openURLWithAddressStr", [] { AndroidBridge::openURLWithAddressStr("https://example.com/a?b=c"); },
         "AndroidBridge.openURLWithAddressStr(\"https://example.com/a?b=c\")"},
        {"openPlimboFacebookPage", [] { AndroidBridge::openPlimboFacebookPage(); },
         "AndroidBridge.openPlimboFacebookPage(" + quoted(build_settings::kProductSocialPageAppLink) + ", " +
             quoted(build_settings::kProductSocialPageWebUrl) + ")"},
        {"openVeltoFacebookPage", [] { AndroidBridge::openVeltoFacebookPage(); },
         "AndroidBridge.openVeltoFacebookPage(" + quoted(build_settings::kMakerSocialPageAppLink) + ", " +
             quoted(build_settings::kMakerSocialPageWebUrl) + ")"},
        {"getAppVersion", [] { AndroidBridge::getAppVersion(); }, "AndroidBridge.getAppVersion(\"\")"},
        {"getAppVersionNumOnly", [] { AndroidBridge::getAppVersionNumOnly(); },
         "AndroidBridge.getAppVersionNumOnly()"},
        {"setLocalPushWithWeeklyCountDownMinute", [] { AndroidBridge::setLocalPushWithWeeklyCountDownMinute(-5, 3); },
         "AndroidBridge.setLocalPushWithWeeklyCountDownMinute(-5, 3)"},
        {"startPuchasingProgressWithProductID", [] { AndroidBridge::startPuchasingProgressWithProductID("gem_100"); },
         "AndroidBridge.startPuchasingProgressWithProductID(\"gem_100\")"},
        {"getProductInfoWithProductIDs",
         [] { AndroidBridge::getProductInfoWithProductIDs(textArray({"gem_100", "gem_550", "coin_1"})); },
         "AndroidBridge.getProductInfoWithProductIDs([\"gem_100\", \"gem_550\", \"coin_1\"])"},
        {"setUpInAppBilling", [] { AndroidBridge::setUpInAppBilling(); }, "AndroidBridge.setUpInAppBilling()"},
        {"registerServerPush", [] { AndroidBridge::registerServerPush(); }, "AndroidBridge.registerServerPush()"},
        {"quitApp", [] { AndroidBridge::quitApp(); }, "AndroidBridge.quitApp()"},
        {"appToBackground", [] { AndroidBridge::appToBackground(); }, "AndroidBridge.appToBackground()"},
    };
    for (const CallCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the log first means the comparison below also fails when an operation makes a
        // second call.
        callStaticVoid("org/gameengine/standin/CallLog", "clear", "()V");
        c.call();
        EXPECT_EQ(calls(), std::vector<std::string>{c.expected});
    }
    // The front() call is evaluated only when the check fails, and then the list has at least one
    // line.
    EXPECT_TRUE(logLines_.empty()) << logLines_.front();
}

TEST_F(AndroidBridgeJavaTest, QuestionsAnswerWhatTheJavaSideSays) {
    EXPECT_FALSE(AndroidBridge::isFacebookCurrentlyLoggedIn());
    EXPECT_FALSE(AndroidBridge::isFacebookLoggingIn());
    setDeviceFlag("setLoggedIn", true);
    setDeviceFlag("setLoggingIn", true);
    EXPECT_TRUE(AndroidBridge::isFacebookCurrentlyLoggedIn());
    EXPECT_TRUE(AndroidBridge::isFacebookLoggingIn());
}

TEST_F(AndroidBridgeJavaTest, TextOperationsReturnTheJavaSidesAnswers) {
    // The emoji lies beyond 16 bits and the é beyond ASCII, so the way back from Java to C++ is
    // tested with both.
    setDeviceText("setDeviceId", "device-😀-é-0001");
    setDeviceText("setAppVersionNumber", "2.5.1");
    EXPECT_STREQ(AndroidBridge::getDeviceID(), "device-😀-é-0001");
    EXPECT_STREQ(AndroidBridge::getAppVersion(), "Version 2.5.1");
    EXPECT_STREQ(AndroidBridge::getAppVersionNumOnly(), "2.5.1");
    // Each answer is its own autoreleased string.
    EXPECT_NE(AndroidBridge::getAppVersionNumOnly(), AndroidBridge::getAppVersionNumOnly());
}

TEST_F(AndroidBridgeJavaTest, ANullTextFromJavaReadsAsNull) {
    callStaticVoid(kDevice, "setDeviceId", "(Ljava/lang/String;)V", static_cast<jstring>(nullptr));
    callStaticVoid(kDevice, "setAppVersionNumber", "(Ljava/lang/String;)V", static_cast<jstring>(nullptr));
    // A null from Java stays a null and does not become an empty text, so callers have to check
    // before they read it.
    EXPECT_EQ(AndroidBridge::getDeviceID(), nullptr);
    EXPECT_EQ(AndroidBridge::getAppVersionNumOnly(), nullptr);
    // The full version is the stand-in's own text around it.
    EXPECT_STREQ(AndroidBridge::getAppVersion(), "Version null");
}

TEST_F(AndroidBridgeJavaTest, ProductIdsPassAsAJavaStringArrayCutTo49Characters) {
    const std::string id49(49, 'p');
    struct Case {
        const char* name;
        engine::Array* ids;
        std::string expected;
    };
    auto* mixed = textArray({"gem_100"});
    mixed->addObject(engine::Integer::create(7));  // not a text: passes as ""
    const std::string accented = std::string(48, 'a') + "é";  // 50 bytes: the "é" cannot be halved
    // The limit counts bytes of UTF-8. An é takes two, so after 48 letters it fills bytes 49 and
    // 50; a cut after 49 would leave half of it, and the whole character goes instead. The
    // 500-character row adds a second id to show that each id is cut separately. A null array
    // passes like an empty one.
    const Case cases[] = {
        {"empty", textArray({}), "[]"},
        {"null", nullptr, "[]"},
        {"49 characters", textArray({id49}), "[" + quoted(id49) + "]"},
        {"50 characters", textArray({id49 + "X"}), "[" + quoted(id49) + "]"},
        {"500 characters", textArray({id49 + std::string(451, 'X'), "b"}), "[" + quoted(id49) + ", \"b\"]"},
        {"no half character", textArray({accented}), "[" + quoted(std::string(48, 'a')) + "]"},
        {"not a text", mixed, "[\"gem_100\", \"\"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AndroidBridge::getProductInfoWithProductIDs(c.ids);
        EXPECT_EQ(lastCall(), "AndroidBridge.getProductInfoWithProductIDs(" + c.expected + ")");
    }
}

TEST_F(AndroidBridgeJavaTest, ShareDictionaryPassesActionLinkPathInThatOrder) {
    AndroidBridge::shareFacebookWithDict(shareDictionary("record", "https://x/fbSharingRecord?s=1", "break"));
    EXPECT_EQ(lastCall(),
              "AndroidBridge.shareFacebookWithDict(\"record\", \"https://x/fbSharingRecord?s=1\", \"break\")");

    // A key that is missing or holds no text passes as an empty text.
    auto* partial = engine::Dictionary::create();
    partial->setObject(engine::String::create("life"), "action");
    partial->setObject(engine::Integer::create(3), "path");
    AndroidBridge::shareFacebookWithDict(partial);
    EXPECT_EQ(lastCall(), "AndroidBridge.shareFacebookWithDict(\"life\", \"\", \"\")");

    // A null dictionary is not treated as an empty one: no call is made at all, so the log keeps
    // its length.
    std::size_t before = calls().size();
    AndroidBridge::shareFacebookWithDict(nullptr);
    EXPECT_EQ(calls().size(), before);
}

// Texts reach Java through UTF-16: characters beyond 16 bits and NULs arrive intact.
TEST_F(AndroidBridgeJavaTest, TextsArriveWhole) {
    // The length is given because a string built from a plain C string would stop at the NUL and
    // keep only the a.
    const std::string withNul("a\0b", 3);
    AndroidBridge::shareFacebookWithDict(shareDictionary("🎉 level", withNul, "reach"));
    EXPECT_EQ(lastCall(), "AndroidBridge.shareFacebookWithDict(\"🎉 level\", \"a\\u0000b\", \"reach\")");
    AndroidBridge::postToFriendWallWithFacebookID("1", "l", "遊ぼう！😀", "이름");
    EXPECT_EQ(lastCall(), "AndroidBridge.postToFriendWallWithFacebookID(\"1\", \"l\", \"遊ぼう！😀\", \"이름\")");
    // Null C strings arrive as empty texts and the call is still made, unlike with a null
    // dictionary.
    AndroidBridge::postToFriendWallWithFacebookID(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(lastCall(), "AndroidBridge.postToFriendWallWithFacebookID(\"\", \"\", \"\", \"\")");
}

TEST_F(AndroidBridgeJavaTest, MissingBridgeClassOrMethodsFailQuietly) {
    // The two names fail at different steps: the first class does not exist, while the second is
    // found but has none of the bridge's methods.
    for (const char* javaClass : {"com/qv/AndroidBridge/NoSuchBridge", "org/gameengine/standin/CallLog"}) {
        SCOPED_TRACE(javaClass);
        AndroidBridge::setJavaClassForTesting(javaClass);
        logLines_.clear();
        EXPECT_FALSE(AndroidBridge::isFacebookLoggingIn());
        EXPECT_FALSE(AndroidBridge::isFacebookCurrentlyLoggedIn());
        EXPECT_EQ(AndroidBridge::getDeviceID(), nullptr);
        EXPECT_EQ(AndroidBridge::getAppVersion(), nullptr);
        EXPECT_EQ(AndroidBridge::getAppVersionNumOnly(), nullptr);
        // With the five calls above, the 21 operations here make the 26 failed look-ups counted
        // below.
        callEveryOperation();
        // A failed class or method look-up leaves a Java exception pending, and most JNI functions
        // must not be called until it is cleared.
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_TRUE(calls().empty());
        // One line per failed look-up, naming what was missing.
        EXPECT_EQ(logLines_.size(), 26u);
        for (const std::string& line : logLines_) EXPECT_NE(line.find(javaClass), std::string::npos) << line;
    }
    // Null brings back the normal class. The Java log was still empty after both passes, so the 21
    // entries come from this last run alone.
    AndroidBridge::setJavaClassForTesting(nullptr);
    callEveryOperation();
    EXPECT_EQ(calls().size(), 21u);
}

}  // namespace
