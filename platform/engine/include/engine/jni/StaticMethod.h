#pragma once

#include <jni.h>

namespace engine {

// A static Java method found by class path, name and signature, ready to call on `env`.
// It owns the local reference to the class and deletes it when it goes, so a caller on
// a thread without a Java frame (where local references are never freed for it) leaks
// nothing. An empty one (no method) tests false. Like its JNIEnv, it belongs to the thread
// that looked it up.
class StaticMethod {
public:
    StaticMethod() = default;
    StaticMethod(JNIEnv* env, jclass classRef, jmethodID methodId);
    ~StaticMethod();
    StaticMethod(StaticMethod&& other) noexcept;
    StaticMethod& operator=(StaticMethod&& other) noexcept;
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    explicit operator bool() const { return methodId_ != nullptr; }
    JNIEnv* env() const { return env_; }
    jclass classRef() const { return classRef_; }
    jmethodID methodId() const { return methodId_; }

private:
    void reset();

    JNIEnv* env_ = nullptr;
    jclass classRef_ = nullptr;
    jmethodID methodId_ = nullptr;
};

}  // namespace engine
