/*
 * Passes three calls to static methods of the app's Java bridge class over JNI. Each call looks
 * its method up by name and signature, hands over one string, clears an exception the Java side
 * left pending and frees the string's local reference, so repeated calls do not pile references
 * up.
 */
#include "crossgame/CGNAndroidBridge.h"

#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"

namespace {

const char* const kBridgeClass = "com/velto/plimbo/jp/CGNAndroidBridge";
const char* const kTextToBoolean = "(Ljava/lang/String;)Z";
const char* const kTextToVoid = "(Ljava/lang/String;)V";

void callVoidWithText(const char* method, const std::string& text) {
    engine::StaticMethod m = engine::JniSupport::findStaticMethod(kBridgeClass, method, kTextToVoid);
    if (!m) return;
    JNIEnv* env = m.env();
    jstring argument = engine::toJavaString(env, text);
    env->CallStaticVoidMethod(m.classRef(), m.methodId(), argument);
    // JNI does not allow a further method call while an exception is pending, so it is cleared at
    // once.
    engine::JniSupport::clearPendingException(env, method);
    if (argument) env->DeleteLocalRef(argument);
}

}  // namespace

bool CGNAndroidBridge::isAppInstalled(const std::string& packageName) {
    engine::StaticMethod m = engine::JniSupport::findStaticMethod(kBridgeClass, "isAppInstalled", kTextToBoolean);
    if (!m) return false;
    JNIEnv* env = m.env();
    jstring argument = engine::toJavaString(env, packageName);
    jboolean installed = env->CallStaticBooleanMethod(m.classRef(), m.methodId(), argument);
    bool failed = engine::JniSupport::clearPendingException(env, "isAppInstalled");
    if (argument) env->DeleteLocalRef(argument);
    // After an exception the returned value means nothing, so that case answers false.
    return !failed && installed == JNI_TRUE;
}

void CGNAndroidBridge::openUrl(const std::string& url) { callVoidWithText("openURL", url); }

void CGNAndroidBridge::openApp(const std::string& packageName) { callVoidWithText("openApp", packageName); }
