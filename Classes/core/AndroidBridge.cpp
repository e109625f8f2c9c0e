/*
 * Turns each bridge operation into one JNI call of a static Java method, found by name and
 * signature in the class that javaClass() holds. Calls that carry only texts go through
 * callVoidWithTexts, questions through callBoolean and text answers through callText; the two with
 * integer or array arguments make the call themselves. The order is the same throughout: find the
 * method, stop if it is missing, build the Java arguments, call, clear a pending Java exception,
 * then release the local references made for the call.
 */
#include "core/AndroidBridge.h"

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"

namespace {

const char* const kBridgeClass = "com/qv/AndroidBridge/AndroidBridge";
const char* const kNoArgs = "()V";
const char* const kOneText = "(Ljava/lang/String;)V";
const char* const kTwoTexts = "(Ljava/lang/String;Ljava/lang/String;)V";
// Product ids longer than this are cut, as the store's id buffer allows.
constexpr std::size_t kMaxProductIdLength = 49;

// Returned by reference so that setJavaClassForTesting can replace the path; find reads it again
// for each call, so a change holds from the next operation on.
std::string& javaClass() {
    static std::string classPath = kBridgeClass;
    return classPath;
}

engine::StaticMethod find(const char* method, const char* signature) {
    return engine::JniSupport::findStaticMethod(javaClass().c_str(), method, signature);
}

// At most `limit` bytes, never ending inside a UTF-8 sequence.
std::string cutText(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[limit] is the first byte to go. If it is a continuation byte, cutting there would split
    // a character, so end steps back to that character's lead byte and the whole character is
    // dropped. With limit 49 and 48 ASCII bytes followed by a two-byte character, end moves from
    // 49 to 48 and 48 bytes remain.
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Calls a static void method with Java strings made from `texts`.
void callVoidWithTexts(const char* method, const char* signature, const std::vector<std::string>& texts) {
    engine::StaticMethod m = find(method, signature);
    if (!m) return;
    JNIEnv* env = m.env();
    std::vector<jstring> args;
    for (const std::string& text : texts) args.push_back(engine::toJavaString(env, text));
    // A variadic call has its argument count fixed in the source, hence one case for each length.
    // The signature must declare as many strings as texts holds; a list longer than four makes no
    // call, but its references are still released below.
    switch (args.size()) {
        case 0: env->CallStaticVoidMethod(m.classRef(), m.methodId()); break;
        case 1: env->CallStaticVoidMethod(m.classRef(), m.methodId(), args[0]); break;
        case 2: env->CallStaticVoidMethod(m.classRef(), m.methodId(), args[0], args[1]); break;
        case 3: env->CallStaticVoidMethod(m.classRef(), m.methodId(), args[0], args[1], args[2]); break;
        case 4: env->CallStaticVoidMethod(m.classRef(), m.methodId(), args[0], args[1], args[2], args[3]); break;
        default: break;
    }
    // Most JNI functions may not be called while a Java exception is pending, so it must not
    // outlive this call.
    engine::JniSupport::clearPendingException(env, method);
    for (jstring arg : args)
        if (arg) env->DeleteLocalRef(arg);
}

void callVoid(const char* method) { callVoidWithTexts(method, kNoArgs, {}); }

bool callBoolean(const char* method) {
    engine::StaticMethod m = find(method, "()Z");
    if (!m) return false;
    jboolean result = m.env()->CallStaticBooleanMethod(m.classRef(), m.methodId());
    // The returned value means nothing if the Java method threw, so the exception is checked first
    // and reads as false.
    if (engine::JniSupport::clearPendingException(m.env(), method)) return false;
    return result == JNI_TRUE;
}

// The Java string the method returns, as text that lives until the end of the frame.
const char* callText(const char* method, const char* signature, const std::vector<std::string>& texts) {
    engine::StaticMethod m = find(method, signature);
    if (!m) return nullptr;
    JNIEnv* env = m.env();
    // Only the first text is passed on, so the signature must take one string when texts is not
    // empty and no argument when it is.
    jstring arg = texts.empty() ? nullptr : engine::toJavaString(env, texts[0]);
    auto result = static_cast<jstring>(texts.empty() ? env->CallStaticObjectMethod(m.classRef(), m.methodId())
                                                     : env->CallStaticObjectMethod(m.classRef(), m.methodId(), arg));
    bool failed = engine::JniSupport::clearPendingException(env, method);
    if (arg) env->DeleteLocalRef(arg);
    if (failed || !result) {
        if (result) env->DeleteLocalRef(result);
        return nullptr;
    }
    // The characters are copied before the Java reference goes, then copied into an engine string
    // that owns the returned pointer; text.c_str() would point into a local that is destroyed on
    // return.
    std::string text = engine::toStdString(env, result);
    env->DeleteLocalRef(result);
    return engine::String::create(text)->getCString();
}

// Building a std::string from a null pointer is undefined behaviour, so null arguments become
// empty text before they enter a list.
std::string textOrEmpty(const char* text) { return text ? text : ""; }

}  // namespace

bool AndroidBridge::isFacebookCurrentlyLoggedIn() { return callBoolean("isFacebookCurrentlyLoggedIn"); }

bool AndroidBridge::isFacebookLoggingIn() { return callBoolean("isFacebookLoggingIn"); }

void AndroidBridge::loginFacebook() { callVoid("loginFacebook"); }

void AndroidBridge::logoutFacebook() { callVoid("logoutFacebook"); }

void AndroidBridge::openFacebookSession() { callVoid("openFacebookSession"); }

void AndroidBridge::shareFacebookWithDict(engine::Dictionary* shareInfo) {
    if (!shareInfo) return;
    // The three texts meet their Java parameters by position alone; as all are strings, a swapped
    // pair would still compile and still find the method.
    callVoidWithTexts("shareFacebookWithDict", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                      {shareInfo->valueForKey("action"), shareInfo->valueForKey("link"),
                       shareInfo->valueForKey("path")});
}

void AndroidBridge::postToFriendWallWithFacebookID(const char* friendId, const char* link, const char* description,
                                                   const char* name) {
    callVoidWithTexts("postToFriendWallWithFacebookID",
                      "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                      {textOrEmpty(friendId), textOrEmpty(link), textOrEmpty(description), textOrEmpty(name)});
}

void AndroidBridge::publishInstall() { callVoid("publishInstall"); }

const char* AndroidBridge::getDeviceID() { return callText("getAndroidUDID", "()Ljava/lang/String;", {}); }

void AndroidBridge::openURLWithAddressStr(const char* address) {
    callVoidWithTexts("openURLWithAddressStr", kOneText, {textOrEmpty(address)});
}

void AndroidBridge::openPlimboFacebookPage() {
    callVoidWithTexts("openPlimboFacebookPage", kTwoTexts,
                      {build_settings::kProductSocialPageAppLink, build_settings::kProductSocialPageWebUrl});
}

void AndroidBridge::openVeltoFacebookPage() {
    callVoidWithTexts("openVeltoFacebookPage", kTwoTexts,
                      {build_settings::kMakerSocialPageAppLink, build_settings::kMakerSocialPageWebUrl});
}

const char* AndroidBridge::getAppVersion() {
    // The Java method takes a string, so the list must hold one entry; with {} callText would make
    // the call without the argument that the signature promises.
    return callText("getAppVersion", "(Ljava/lang/String;)Ljava/lang/String;", {""});
}

const char* AndroidBridge::getAppVersionNumOnly() {
    return callText("getAppVersionNumOnly", "()Ljava/lang/String;", {});
}

void AndroidBridge::setLocalPushWithWeeklyCountDownMinute(int minutes, int language) {
    engine::StaticMethod m = find("setLocalPushWithWeeklyCountDownMinute", "(II)V");
    if (!m) return;
    m.env()->CallStaticVoidMethod(m.classRef(), m.methodId(), static_cast<jint>(minutes),
                                  static_cast<jint>(language));
    engine::JniSupport::clearPendingException(m.env(), "setLocalPushWithWeeklyCountDownMinute");
}

void AndroidBridge::startPuchasingProgressWithProductID(const char* productId) {
    callVoidWithTexts("startPuchasingProgressWithProductID", kOneText, {textOrEmpty(productId)});
}

void AndroidBridge::getProductInfoWithProductIDs(engine::Array* productIds) {
    engine::StaticMethod m = find("getProductInfoWithProductIDs", "([Ljava/lang/String;)V");
    if (!m) return;
    std::vector<std::string> ids;
    if (productIds) {
        for (engine::Ref* item : *productIds) {
            auto* text = dynamic_cast<engine::String*>(item);
            // An item that is null or not an engine string becomes empty text instead of being
            // skipped, so each id keeps the index it had in productIds.
            ids.push_back(text ? cutText(text->getString(), kMaxProductIdLength) : std::string());
        }
    }
    JNIEnv* env = m.env();
    jobjectArray array = engine::toJavaStringArray(env, ids);
    if (!array) return;
    env->CallStaticVoidMethod(m.classRef(), m.methodId(), array);
    engine::JniSupport::clearPendingException(env, "getProductInfoWithProductIDs");
    env->DeleteLocalRef(array);
}

void AndroidBridge::setUpInAppBilling() { callVoid("setUpInAppBilling"); }

void AndroidBridge::registerServerPush() { callVoid("registerServerPush"); }

void AndroidBridge::quitApp() { callVoid("quitApp"); }

void AndroidBridge::appToBackground() { callVoid("appToBackground"); }

void AndroidBridge::setJavaClassForTesting(const char* classPath) {
    javaClass() = classPath ? classPath : kBridgeClass;
}
