/*
 * Fills a table of method name, JNI signature and function pointer for the bridge class and hands
 * it to the JVM in one RegisterNatives call, so Java calls to those methods land in functions
 * linked into the running program, with no library lookup by the JVM. The JVM must already be able
 * to find the class on its class path. The checks are gtest assertions that return from this
 * function alone, so a caller carries on after a failure unless it looks at HasFatalFailure.
 */
#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include "com_qv_AndroidBridge_AndroidBridge.h"

namespace testing_support {

// The Java bridge class's natives, bound to this process's own (the library's) functions.
inline void bindBridgeNatives(JNIEnv* env) {
    // Each signature must match the Java declaration exactly: four String arguments and a void
    // result for the login, one String array for the purchase list, no arguments for the rest.
    // RegisterNatives fails on a name or signature the class lacks.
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
    jclass bridge = env->FindClass("com/qv/AndroidBridge/AndroidBridge");
    ASSERT_NE(bridge, nullptr);
    ASSERT_EQ(env->RegisterNatives(bridge, natives, sizeof natives / sizeof natives[0]), 0);
    // The bindings belong to the class and outlast this local reference.
    env->DeleteLocalRef(bridge);
}

}  // namespace testing_support
