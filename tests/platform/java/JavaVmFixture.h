#pragma once

#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "engine/jni/JniSupport.h"

namespace testing_support {

// The process's Java VM, created on first use with the stand-ins' jar on its class path
// and handed to the engine's JNI support; null when it cannot be created.
JavaVM* testJavaVM();

// A test with the Java VM at hand: a fresh stand-in device and call log for every test,
// the engine's log lines captured, and no Java exception allowed to outlive the test.
class JavaVmTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Static Java calls the tests need for their own checks; a missing method or a Java
    // exception fails the test.
    template <class... Args>
    jobject callStaticObject(const char* classPath, const char* name, const char* signature, Args... args) {
        engine::StaticMethod method = lookUp(classPath, name, signature);
        if (!method) return nullptr;
        jobject result = env_->CallStaticObjectMethod(method.classRef(), method.methodId(), args...);
        expectNoException(name);
        return result;
    }

    template <class... Args>
    void callStaticVoid(const char* classPath, const char* name, const char* signature, Args... args) {
        engine::StaticMethod method = lookUp(classPath, name, signature);
        if (!method) return;
        env_->CallStaticVoidMethod(method.classRef(), method.methodId(), args...);
        expectNoException(name);
    }

    template <class... Args>
    jint callStaticInt(const char* classPath, const char* name, const char* signature, Args... args) {
        engine::StaticMethod method = lookUp(classPath, name, signature);
        if (!method) return 0;
        jint result = env_->CallStaticIntMethod(method.classRef(), method.methodId(), args...);
        expectNoException(name);
        return result;
    }

    template <class... Args>
    bool callStaticBoolean(const char* classPath, const char* name, const char* signature, Args... args) {
        engine::StaticMethod method = lookUp(classPath, name, signature);
        if (!method) return false;
        jboolean result = env_->CallStaticBooleanMethod(method.classRef(), method.methodId(), args...);
        expectNoException(name);
        return result == JNI_TRUE;
    }

    // A Java string's text (and the local reference deleted).
    std::string takeString(jobject text);

    std::string lastCall();
    std::vector<std::string> calls();
    int deliverPending();
    // The stand-in device's delivery errors since the last look.
    std::vector<std::string> takeDeliveryErrors();

    // Loads the test game library into the VM (once per process).
    void loadTestGame();

    // A Java string built from UTF-16 directly, to compare conversions against.
    jstring javaStringFromUtf16(const std::u16string& text);
    bool javaEquals(jobject a, jobject b);
    jint javaLength(jstring text);

    JNIEnv* env_ = nullptr;
    engine::StaticMethod lookUp(const char* classPath, const char* name, const char* signature);
    void expectNoException(const char* context);

    std::vector<std::string> logLines_;

private:
    int jniWarningsBefore_ = 0;
};

}  // namespace testing_support
