// The natives of the Java bridge class com.qv.AndroidBridge.AndroidBridge: the results of
// the platform operations the game started. Each converts its Java arguments and hands over
// to PlatformCallbacks. Their declarations are the ones javac writes for the Java class.
#include "app/PlatformCallbacks.h"
#include "com_qv_AndroidBridge_AndroidBridge.h"
#include "engine/jni/JniStrings.h"

extern "C" {

// The runtime finds this function by its exported name, which spells out the Java package, class
// and method, and extern "C" keeps that name unmangled, so a rename on one side alone breaks the
// call. The four arguments share one type, so a swapped order would still compile: token,
// username, userid, expirydate.
JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_loginSuccessWithInfo(JNIEnv* env, jclass, jstring token,
                                                                                   jstring username, jstring userid,
                                                                                   jstring expirydate) {
    // A jstring argument is a local reference that ends with this native call, so the text is
    // handed on as std::string.
    PlatformCallbacks::loginSuccessWithInfo(engine::toStdString(env, token), engine::toStdString(env, username),
                                            engine::toStdString(env, userid), engine::toStdString(env, expirydate));
}

// Nothing comes with this result, so env is unused and the callback runs directly on the calling
// Java thread.
JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_facebookDidLoginFailed(JNIEnv*, jclass) {
    PlatformCallbacks::facebookDidLoginFailed();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_facebookDidLogoutSuccess(JNIEnv*, jclass) {
    PlatformCallbacks::facebookDidLogoutSuccess();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_getPurchaseListSuccessWithInfo(JNIEnv* env, jclass,
                                                                                             jobjectArray prices) {
    // The array is turned into a vector here, so the receiver needs no JNI to read the prices.
    PlatformCallbacks::getPurchaseListSuccessWithInfo(engine::toStringVector(env, prices));
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidSuccess(JNIEnv*, jclass) {
    // No product comes with the call: the receiver learns only that a purchase succeeded.
    PlatformCallbacks::inAppPurchaseDidSuccess();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_inAppPurchaseDidFail(JNIEnv*, jclass) {
    PlatformCallbacks::inAppPurchaseDidFail();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_androidInAppBillingFailedSetup(JNIEnv*, jclass) {
    PlatformCallbacks::androidInAppBillingFailedSetup();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidSuccess(JNIEnv*, jclass) {
    PlatformCallbacks::postToFacebookWallDidSuccess();
}

JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidFail(JNIEnv*, jclass) {
    PlatformCallbacks::postToFacebookWallDidFail();
}

// Cancelling has its own callback, apart from failure, so the receiver can tell the two endings
// apart.
JNIEXPORT void JNICALL Java_com_qv_AndroidBridge_AndroidBridge_postToFacebookWallDidCancel(JNIEnv*, jclass) {
    PlatformCallbacks::postToFacebookWallDidCancel();
}

}  // extern "C"
