/*
 * Exercises the engine's JNI support in a running VM: looking up static methods, clearing Java
 * exceptions, attaching threads and moving method handles. A look-up returns a handle that is
 * false on failure and otherwise carries the environment, class reference and method id for a
 * plain JNI call. Failures are judged by that handle, by the log lines the fixture captured and by
 * whether an exception is still pending.
 */
#include <gtest/gtest.h>

#include <thread>

#include "JavaVmFixture.h"
#include "engine/jni/JniSupport.h"

using engine::JniSupport;
using testing_support::JavaVmTest;

namespace {

// Class paths are written with slashes, the form JNI's FindClass takes, not with the dots of Java
// source.
constexpr const char* kBridge = "com/qv/AndroidBridge/AndroidBridge";
constexpr const char* kCrossGameBridge = "com/velto/plimbo/jp/CGNAndroidBridge";

// The signature is a JNI descriptor, parameters in brackets and then the result: "(II)V" takes two
// ints and returns nothing, "()Z" returns a boolean.
struct MethodCase {
    const char* classPath;
    const char* name;
    const char* signature;
};

// Every static Java method the library calls, exactly as it looks them up.
const MethodCase kCalledByTheGame[] = {
    {kBridge, "isFacebookCurrentlyLoggedIn", "()Z"},
    {kBridge, "isFacebookLoggingIn", "()Z"},
    {kBridge, "loginFacebook", "()V"},
    {kBridge, "logoutFacebook", "()V"},
    {kBridge, "openFacebookSession", "()V"},
    {kBridge, "shareFacebookWithDict", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {kBridge, "postToFriendWallWithFacebookID",
     "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"},
    {kBridge, "publishInstall", "()V"},
    {kBridge, "getAndroidUDID", "()Ljava/lang/String;"},
    {kBridge, "openURLWithAddressStr", "(Ljava/lang/String;)V"},
    {kBridge, "openPlimboFacebookPage", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {kBridge, "openVeltoFacebookPage", "(Ljava/lang/String;Ljava/lang/String;)V"},
    {kBridge, "getAppVersion", "(Ljava/lang/String;)Ljava/lang/String;"},
    {kBridge, "getAppVersionNumOnly", "()Ljava/lang/String;"},
    {kBridge, "setLocalPushWithWeeklyCountDownMinute", "(II)V"},
    {kBridge, "startPuchasingProgressWithProductID", "(Ljava/lang/String;)V"},
    {kBridge, "getProductInfoWithProductIDs", "([Ljava/lang/String;)V"},
    {kBridge, "setUpInAppBilling", "()V"},
    {kBridge, "registerServerPush", "()V"},
    {kBridge, "quitApp", "()V"},
    {kBridge, "appToBackground", "()V"},
    {kCrossGameBridge, "isAppInstalled", "(Ljava/lang/String;)Z"},
    {kCrossGameBridge, "openURL", "(Ljava/lang/String;)V"},
    {kCrossGameBridge, "openApp", "(Ljava/lang/String;)V"},
};

TEST_F(JavaVmTest, EveryMethodTheGameCallsIsFoundWithItsExactSignature) {
    for (const MethodCase& method : kCalledByTheGame) {
        SCOPED_TRACE(std::string(method.classPath) + "." + method.name + method.signature);
        engine::StaticMethod found = JniSupport::findStaticMethod(method.classPath, method.name, method.signature);
        EXPECT_TRUE(found);
        // A JNIEnv belongs to one thread; the look-up runs on the test's own thread, so it must
        // hand back the same one.
        EXPECT_EQ(found.env(), env_);
        EXPECT_NE(found.classRef(), nullptr);
    }
    // A look-up that succeeds logs nothing, so one line from any entry of the table fails the
    // test.
    EXPECT_TRUE(logLines_.empty());
}

TEST_F(JavaVmTest, AMissingClassOrMethodFailsWithOneLogLineAndNoPendingException) {
    const MethodCase missing[] = {
        {"com/qv/AndroidBridge/NoSuchBridge", "quitApp", "()V"},
        {kBridge, "noSuchMethod", "()V"},
        {kBridge, "quitApp", "(I)V"},                       // wrong parameters
        {kBridge, "getAndroidUDID", "()V"},                 // wrong result
        {"java/lang/Object", "toString", "()Ljava/lang/String;"},  // not static
        {"not a class path", "quitApp", "()V"},
    };
    for (const MethodCase& method : missing) {
        SCOPED_TRACE(std::string(method.classPath) + "." + method.name + method.signature);
        // Emptied for each case, so the count of one below covers this look-up alone.
        logLines_.clear();
        EXPECT_FALSE(JniSupport::findStaticMethod(method.classPath, method.name, method.signature));
        // JNI's own look-ups leave an error such as NoSuchMethodError pending when they fail, and
        // few JNI functions may be called until it is cleared.
        EXPECT_FALSE(env_->ExceptionCheck());
        ASSERT_EQ(logLines_.size(), 1u);
        EXPECT_NE(logLines_[0].find(method.classPath), std::string::npos) << logLines_[0];
        EXPECT_NE(logLines_[0].find(method.name), std::string::npos) << logLines_[0];
        EXPECT_NE(logLines_[0].find(method.signature), std::string::npos) << logLines_[0];
    }
}

TEST_F(JavaVmTest, AnIncompleteLookUpFailsWithoutCallingJava) {
    EXPECT_FALSE(JniSupport::findStaticMethod(nullptr, "quitApp", "()V"));
    EXPECT_FALSE(JniSupport::findStaticMethod(kBridge, nullptr, "()V"));
    EXPECT_FALSE(JniSupport::findStaticMethod(kBridge, "quitApp", nullptr));
    // One line for each of the three nulls: class path, name and signature.
    EXPECT_EQ(logLines_.size(), 3u);
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JavaVmTest, AnExceptionAJavaCallLeftIsClearedAndNamed) {
    // parseInt gives a reliable exception without any class of the tests: "twelve" is no number,
    // so the call throws NumberFormatException and its int result means nothing.
    engine::StaticMethod parse = JniSupport::findStaticMethod("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I");
    ASSERT_TRUE(parse);
    jstring notANumber = env_->NewStringUTF("twelve");
    env_->CallStaticIntMethod(parse.classRef(), parse.methodId(), notANumber);
    // DeleteLocalRef is among the few JNI functions allowed while an exception is pending, so the
    // reference can go before the exception is cleared.
    env_->DeleteLocalRef(notANumber);

    EXPECT_TRUE(JniSupport::clearPendingException(env_, "parseInt"));
    EXPECT_FALSE(env_->ExceptionCheck());
    ASSERT_EQ(logLines_.size(), 1u);
    EXPECT_NE(logLines_[0].find("parseInt"), std::string::npos) << logLines_[0];
    EXPECT_NE(logLines_[0].find("NumberFormatException"), std::string::npos) << logLines_[0];

    // With nothing pending the call returns false and logs nothing, so the line count stays at 1.
    EXPECT_FALSE(JniSupport::clearPendingException(env_, "nothing pending"));
    EXPECT_EQ(logLines_.size(), 1u);
}

TEST_F(JavaVmTest, ALookUpClearsAnExceptionLeftPendingBeforeIt) {
    engine::StaticMethod parse = JniSupport::findStaticMethod("java/lang/Integer", "parseInt", "(Ljava/lang/String;)I");
    ASSERT_TRUE(parse);
    jstring notANumber = env_->NewStringUTF("x");
    env_->CallStaticIntMethod(parse.classRef(), parse.methodId(), notANumber);
    env_->DeleteLocalRef(notANumber);

    // The NumberFormatException from parseInt is still pending here, left on purpose: the look-up
    // has to clear it first and then still find its method.
    EXPECT_TRUE(JniSupport::findStaticMethod(kBridge, "quitApp", "()V"));
    EXPECT_FALSE(env_->ExceptionCheck());
}

TEST_F(JavaVmTest, AThreadOfOurOwnIsAttachedForItsCallsAndDetachedWhenItEnds) {
    // activeCount counts the live threads in the caller's thread group. Taken before and after the
    // worker, it shows whether the worker's attachment to the VM ended with it.
    jint threadsBefore = callStaticInt("java/lang/Thread", "activeCount", "()I");
    JNIEnv* threadEnv = nullptr;
    bool foundThere = false;
    std::thread worker([&] {
        threadEnv = JniSupport::getEnv();
        foundThere = static_cast<bool>(JniSupport::findStaticMethod(kBridge, "quitApp", "()V"));
        // A second request on the same thread reuses the attachment.
        EXPECT_EQ(JniSupport::getEnv(), threadEnv);
    });
    // The join comes before any check: it makes the worker's writes to threadEnv and foundThere
    // visible here, and the thread has ended by the time the threads are counted again.
    worker.join();

    EXPECT_NE(threadEnv, nullptr);
    // Only the pointer values are compared. The worker's environment belongs to a thread that has
    // ended, so it must not be used for a call.
    EXPECT_NE(threadEnv, env_);
    EXPECT_TRUE(foundThere);
    EXPECT_EQ(callStaticInt("java/lang/Thread", "activeCount", "()I"), threadsBefore);
}

TEST_F(JavaVmTest, AStaticMethodHandleMovesItsClassReference) {
    engine::StaticMethod first = JniSupport::findStaticMethod(kBridge, "quitApp", "()V");
    ASSERT_TRUE(first);
    // Kept before the move, to show that the second handle holds the very same reference and not a
    // new one.
    jclass classRef = first.classRef();
    engine::StaticMethod second = std::move(first);
    EXPECT_FALSE(first);  // NOLINT(bugprone-use-after-move): moved-from state is specified
    EXPECT_EQ(first.classRef(), nullptr);
    EXPECT_EQ(second.classRef(), classRef);
    // Assigns over a handle that already holds a class reference, unlike the move above, which
    // built a new handle.
    second = JniSupport::findStaticMethod(kBridge, "appToBackground", "()V");
    EXPECT_TRUE(second);
}

}  // namespace
