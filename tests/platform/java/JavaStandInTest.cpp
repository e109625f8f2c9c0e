/*
 * Pins down how the Java classes that stand in for the Android bridge behave when C++ calls them.
 * A bridge call adds a line to the call log. Its result, if it has one, waits until deliverPending
 * hands it to the native callbacks of the test game library, which show up in the log as lines
 * starting with "native". Tests with callbacks therefore load the library first, then call,
 * deliver and read the log in that order. Settings on the Device class steer prices, installed
 * apps and purchase outcomes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "JavaVmFixture.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"

using engine::JniSupport;
using testing_support::JavaVmTest;

namespace {

// JNI class paths use slashes. The log names a class by its last part only, such as
// "AndroidBridge" or "CGNAndroidBridge".
constexpr const char* kBridge = "com/qv/AndroidBridge/AndroidBridge";
constexpr const char* kCrossGameBridge = "com/velto/plimbo/jp/CGNAndroidBridge";
constexpr const char* kDevice = "org/gameengine/standin/Device";

// Calls a static void Java method the way the game's bridge does: looked up by class path,
// name and signature, texts passed as Java strings.
void callLikeTheGame(JNIEnv* env, const char* classPath, const char* name, const char* signature,
                     const std::vector<std::string>& texts) {
    engine::StaticMethod method = JniSupport::findStaticMethod(classPath, name, signature);
    // A fatal check leaves only this helper; the calling test goes on to its own check of the log.
    ASSERT_TRUE(method) << name;
    std::vector<jstring> args;
    for (const std::string& text : texts) args.push_back(engine::toJavaString(env, text));
    // The JNI call takes variable arguments, so each count needs its own call. The compiler cannot
    // compare them with the signature: the number of texts must equal the number of String
    // parameters in it.
    switch (args.size()) {
        case 0: env->CallStaticVoidMethod(method.classRef(), method.methodId()); break;
        case 1: env->CallStaticVoidMethod(method.classRef(), method.methodId(), args[0]); break;
        case 2: env->CallStaticVoidMethod(method.classRef(), method.methodId(), args[0], args[1]); break;
        case 3: env->CallStaticVoidMethod(method.classRef(), method.methodId(), args[0], args[1], args[2]); break;
        case 4:
            env->CallStaticVoidMethod(method.classRef(), method.methodId(), args[0], args[1], args[2], args[3]);
            break;
        default: FAIL() << "too many texts";
    }
    // Few JNI functions may be called while an exception is pending, so it is cleared straight
    // after the call and counted as a failure.
    EXPECT_FALSE(JniSupport::clearPendingException(env, name));
    for (jstring arg : args) env->DeleteLocalRef(arg);
}

// One bridge call and the log line it must leave. The texts stand in the order of the signature's
// parameters.
struct VoidCallCase {
    const char* classPath;
    const char* name;
    const char* signature;
    std::vector<std::string> texts;
    const char* recorded;
};

TEST_F(JavaVmTest, CallsWithTextsReachTheCallLogWithTheirArgumentsInOrder) {
    // The log puts texts in quotes and escapes quotes and newlines inside them, so a call stays on
    // one line; Japanese text is kept as it is. The invitation text, with its newline and inner
    // quotes, covers both rules.
    const VoidCallCase cases[] = {
        {kBridge, "shareFacebookWithDict", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"item", "https://localhost:8443/fbSharingUseItem?device=android&lang=jp&cgdId=4&score=1200", "use"},
         "AndroidBridge.shareFacebookWithDict(\"item\", "
         "\"https://localhost:8443/fbSharingUseItem?device=android&lang=jp&cgdId=4&score=1200\", \"use\")"},
        {kBridge, "postToFriendWallWithFacebookID",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
         {"100000000000042", "https://portal.example.com/plimbo-jp", "一緒に遊ぼう！\n\"招待\"", "プリンボ"},
         "AndroidBridge.postToFriendWallWithFacebookID(\"100000000000042\", "
         "\"https://portal.example.com/plimbo-jp\", \"一緒に遊ぼう！\\n\\\"招待\\\"\", \"プリンボ\")"},
        {kBridge, "openURLWithAddressStr", "(Ljava/lang/String;)V", {"https://portal.example.com/plimbo-jp"},
         "AndroidBridge.openURLWithAddressStr(\"https://portal.example.com/plimbo-jp\")"},
        {kBridge, "openPlimboFacebookPage", "(Ljava/lang/String;Ljava/lang/String;)V",
         {"fb://page/1", "https://www.facebook.com/plimbo.example"},
         "AndroidBridge.openPlimboFacebookPage(\"fb://page/1\", \"https://www.facebook.com/plimbo.example\")"},
        {kBridge, "openVeltoFacebookPage", "(Ljava/lang/String;Ljava/lang/String;)V",
         {"fb://page/2", "https://www.facebook.com/velto.example"},
         "AndroidBridge.openVeltoFacebookPage(\"fb://page/2\", \"https://www.facebook.com/velto.example\")"},
        {kBridge, "startPuchasingProgressWithProductID", "(Ljava/lang/String;)V", {"gem_pack_01"},
         "AndroidBridge.startPuchasingProgressWithProductID(\"gem_pack_01\")"},
        {kBridge, "quitApp", "()V", {}, "AndroidBridge.quitApp()"},
        {kCrossGameBridge, "openURL", "(Ljava/lang/String;)V", {"https://example.com/game"},
         "CGNAndroidBridge.openURL(\"https://example.com/game\")"},
        {kCrossGameBridge, "openApp", "(Ljava/lang/String;)V", {"com.example.other"},
         "CGNAndroidBridge.openApp(\"com.example.other\")"},
    };
    for (const VoidCallCase& call : cases) {
        SCOPED_TRACE(call.name);
        callLikeTheGame(env_, call.classPath, call.name, call.signature, call.texts);
        EXPECT_EQ(lastCall(), call.recorded);
    }
}

TEST_F(JavaVmTest, NumbersAndTextArraysReachTheCallLog) {
    callStaticVoid(kBridge, "setLocalPushWithWeeklyCountDownMinute", "(II)V", jint{0}, jint{2});
    EXPECT_EQ(lastCall(), "AndroidBridge.setLocalPushWithWeeklyCountDownMinute(0, 2)");

    // An array is logged as a list in brackets, and an empty one as "[]".
    for (const auto& ids : {std::vector<std::string>{"gem_pack_01", "gem_pack_02"}, std::vector<std::string>{}}) {
        jobjectArray array = engine::toJavaStringArray(env_, ids);
        callStaticVoid(kBridge, "getProductInfoWithProductIDs", "([Ljava/lang/String;)V", array);
        env_->DeleteLocalRef(array);
    }
    std::vector<std::string> recorded = calls();
    // The log starts empty for each test, so it holds the push call and the two product requests.
    // The size is asserted first because the entries are then read by index.
    ASSERT_EQ(recorded.size(), 3u);
    EXPECT_EQ(recorded[1], "AndroidBridge.getProductInfoWithProductIDs([\"gem_pack_01\", \"gem_pack_02\"])");
    EXPECT_EQ(recorded[2], "AndroidBridge.getProductInfoWithProductIDs([])");
}

TEST_F(JavaVmTest, TheStandInAnswersAsADesktopDevice) {
    EXPECT_EQ(takeString(callStaticObject(kBridge, "getAndroidUDID", "()Ljava/lang/String;")), "desktop-0001");
    // Compared with the build setting and not with a literal, so the Java side and the C++ build
    // must agree on the version.
    EXPECT_EQ(takeString(callStaticObject(kBridge, "getAppVersionNumOnly", "()Ljava/lang/String;")),
              build_settings::kAppVersionNumber);
    jstring empty = engine::toJavaString(env_, "");
    EXPECT_EQ(takeString(callStaticObject(kBridge, "getAppVersion", "(Ljava/lang/String;)Ljava/lang/String;", empty)),
              std::string("Version ") + build_settings::kAppVersionNumber);
    env_->DeleteLocalRef(empty);
    // Nobody is logged in at the start, and no login is under way.
    EXPECT_FALSE(callStaticBoolean(kBridge, "isFacebookCurrentlyLoggedIn", "()Z"));
    EXPECT_FALSE(callStaticBoolean(kBridge, "isFacebookLoggingIn", "()Z"));

    jstring other = engine::toJavaString(env_, "com.example.other");
    // An app counts as missing until the device is told that it is installed. The question itself
    // is logged like any other bridge call.
    EXPECT_FALSE(callStaticBoolean(kCrossGameBridge, "isAppInstalled", "(Ljava/lang/String;)Z", other));
    callStaticVoid(kDevice, "setInstalled", "(Ljava/lang/String;Z)V", other, JNI_TRUE);
    EXPECT_TRUE(callStaticBoolean(kCrossGameBridge, "isAppInstalled", "(Ljava/lang/String;)Z", other));
    EXPECT_EQ(lastCall(), "CGNAndroidBridge.isAppInstalled(\"com.example.other\")");
    env_->DeleteLocalRef(other);
}

TEST_F(JavaVmTest, JavaCallsTheLibrarysNativeCallbacksWithTheirTexts) {
    // The callbacks are native methods that the library implements; until it is loaded, calling
    // one from Java fails with an UnsatisfiedLinkError.
    loadTestGame();
    // The library records the texts it received joined by commas and without quotes, unlike the
    // bridge's own log lines.
    std::vector<std::string> login = {"token-7", "山田 太郎", "100000000000009", "2030-01-01"};
    callLikeTheGame(env_, kBridge, "loginSuccessWithInfo",
                    "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", login);
    EXPECT_EQ(lastCall(), "native loginSuccessWithInfo(token-7, 山田 太郎, 100000000000009, 2030-01-01)");

    engine::StaticMethod prices = JniSupport::findStaticMethod(kBridge, "getPurchaseListSuccessWithInfo",
                                                               "([Ljava/lang/String;)V");
    ASSERT_TRUE(prices);
    // Called directly, because callLikeTheGame passes only single strings and this method takes an
    // array.
    jobjectArray list = engine::toJavaStringArray(env_, {"¥120", "¥360"});
    env_->CallStaticVoidMethod(prices.classRef(), prices.methodId(), list);
    EXPECT_FALSE(JniSupport::clearPendingException(env_, "getPurchaseListSuccessWithInfo"));
    // A null array must reach the library without an exception and is recorded as "null".
    env_->CallStaticVoidMethod(prices.classRef(), prices.methodId(), nullptr);
    EXPECT_FALSE(JniSupport::clearPendingException(env_, "getPurchaseListSuccessWithInfo(null)"));
    env_->DeleteLocalRef(list);
    std::vector<std::string> recorded = calls();
    ASSERT_GE(recorded.size(), 2u);
    // The two calls left the last two entries, so the array's line comes just before the null one.
    EXPECT_EQ(recorded[recorded.size() - 2], "native getPurchaseListSuccessWithInfo(¥120,¥360)");
    EXPECT_EQ(recorded.back(), "native getPurchaseListSuccessWithInfo(null)");
}

TEST_F(JavaVmTest, PlatformResultsArriveLaterThroughTheCallbacks) {
    loadTestGame();
    // The call only starts the login: the state reads "logging in" until the result is delivered.
    callStaticVoid(kBridge, "loginFacebook", "()V");
    EXPECT_TRUE(callStaticBoolean(kBridge, "isFacebookLoggingIn", "()Z"));
    EXPECT_EQ(lastCall(), "AndroidBridge.isFacebookLoggingIn()");

    EXPECT_EQ(deliverPending(), 1);
    EXPECT_EQ(lastCall(), "native loginSuccessWithInfo(desktop-access-token, Desktop Player, 100000000000001, 2099-12-31)");
    EXPECT_FALSE(callStaticBoolean(kBridge, "isFacebookLoggingIn", "()Z"));
    EXPECT_TRUE(callStaticBoolean(kBridge, "isFacebookCurrentlyLoggedIn", "()Z"));

    jstring productId = engine::toJavaString(env_, "coin_pack_02");
    jstring price = engine::toJavaString(env_, "¥250");
    // Only the second product gets a price of its own, so the answer below shows the default ¥100
    // for the first and ¥250 for the second.
    callStaticVoid(kDevice, "setPrice", "(Ljava/lang/String;Ljava/lang/String;)V", productId, price);
    jobjectArray ids = engine::toJavaStringArray(env_, {"coin_pack_01", "coin_pack_02"});
    callStaticVoid(kBridge, "getProductInfoWithProductIDs", "([Ljava/lang/String;)V", ids);
    EXPECT_EQ(lastCall(), "AndroidBridge.getProductInfoWithProductIDs([\"coin_pack_01\", \"coin_pack_02\"])");
    EXPECT_EQ(deliverPending(), 1);
    EXPECT_EQ(lastCall(), "native getPurchaseListSuccessWithInfo(¥100,¥250)");
    // A delivered result is gone from the queue, so a second delivery finds nothing.
    EXPECT_EQ(deliverPending(), 0);
    // A braced list needs a single element type, so the strings and the array are cast to their
    // common base, jobject.
    for (jobject ref : {static_cast<jobject>(productId), static_cast<jobject>(price), static_cast<jobject>(ids)}) {
        env_->DeleteLocalRef(ref);
    }
}

// The stand-in store answers a purchase by the outcome set for it, and fails every purchase
// and answers no price request while billing is off.
TEST_F(JavaVmTest, TheStoreAnswersAPurchaseByItsSetOutcome) {
    loadTestGame();
    struct Case {
        const char* outcome;
        bool billing;
        const char* report;  // null: no report at all
    };
    // FAIL and CANCEL end in the same report, so the library cannot tell them apart by it. The
    // last row shows that billing being off outweighs a SUCCESS outcome.
    const Case cases[] = {{"SUCCESS", true, "native inAppPurchaseDidSuccess()"},
                          {"FAIL", true, "native inAppPurchaseDidFail()"},
                          {"CANCEL", true, "native inAppPurchaseDidFail()"},
                          {"NONE", true, nullptr},
                          {"SUCCESS", false, "native inAppPurchaseDidFail()"}};
    // A nested Java class is found under its binary name, with a dollar sign before the inner
    // name.
    jclass outcomes = env_->FindClass("org/gameengine/standin/Device$Outcome");
    ASSERT_NE(outcomes, nullptr);
    jstring productId = engine::toJavaString(env_, "jp.velto.plimbo.gem55");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.outcome) + (c.billing ? "" : ", billing off"));
        // An enum constant is a static field whose type is the enum itself, so the outcome's name
        // in the row serves as the field name.
        jfieldID field = env_->GetStaticFieldID(outcomes, c.outcome, "Lorg/gameengine/standin/Device$Outcome;");
        jobject outcome = env_->GetStaticObjectField(outcomes, field);
        callStaticVoid(kDevice, "setPurchaseOutcome", "(Lorg/gameengine/standin/Device$Outcome;)V", outcome);
        // Set in every row along with the outcome, so that no row depends on the one before it.
        callStaticVoid(kDevice, "setBillingAvailable", "(Z)V", c.billing ? JNI_TRUE : JNI_FALSE);
        env_->DeleteLocalRef(outcome);
        callStaticVoid(kBridge, "startPuchasingProgressWithProductID", "(Ljava/lang/String;)V", productId);
        // The purchase is logged at once, even with billing off; only its report waits for
        // delivery.
        EXPECT_EQ(lastCall(), "AndroidBridge.startPuchasingProgressWithProductID(\"jp.velto.plimbo.gem55\")");
        // NONE leaves nothing to deliver, so the count is 0 and the log is not checked again.
        EXPECT_EQ(deliverPending(), c.report ? 1 : 0);
        if (c.report) {
            EXPECT_EQ(lastCall(), c.report);
        }
    }
    env_->DeleteLocalRef(productId);
    env_->DeleteLocalRef(outcomes);

    callStaticVoid(kDevice, "setBillingAvailable", "(Z)V", JNI_FALSE);
    // Setup reports back only when it fails. With billing on, the same call at the end of the test
    // queues nothing.
    callStaticVoid(kBridge, "setUpInAppBilling", "()V");
    EXPECT_EQ(deliverPending(), 1);
    EXPECT_EQ(lastCall(), "native androidInAppBillingFailedSetup()");
    jobjectArray ids = engine::toJavaStringArray(env_, {"jp.velto.plimbo.gem10"});
    callStaticVoid(kBridge, "getProductInfoWithProductIDs", "([Ljava/lang/String;)V", ids);
    // With billing off, a price request gets no answer, not even a failure.
    EXPECT_EQ(deliverPending(), 0);
    env_->DeleteLocalRef(ids);
    callStaticVoid(kDevice, "setBillingAvailable", "(Z)V", JNI_TRUE);
    callStaticVoid(kBridge, "setUpInAppBilling", "()V");
    EXPECT_EQ(deliverPending(), 0);
}

TEST_F(JavaVmTest, ACallbackTheLibraryLacksIsReportedNotThrown) {
    loadTestGame();
    callStaticVoid(kBridge, "logoutFacebook", "()V");
    // The logout does queue a callback, but the library has no function for it. Such a callback is
    // not counted as delivered; the error is collected for takeDeliveryErrors instead.
    EXPECT_EQ(deliverPending(), 0);
    EXPECT_EQ(takeDeliveryErrors(), (std::vector<std::string>{"the library does not implement facebookDidLogoutSuccess"}));
    EXPECT_FALSE(env_->ExceptionCheck());
}

}  // namespace
