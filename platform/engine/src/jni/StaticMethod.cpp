/*
 * Owns the local class reference that goes with a static method ID and deletes it exactly once.
 * Moving empties the source, so its destructor does nothing. The JNIEnv belongs to one thread, so
 * the object must be used and destroyed on the thread that made it.
 */
#include "engine/jni/StaticMethod.h"

#include <utility>

namespace engine {

StaticMethod::StaticMethod(JNIEnv* env, jclass classRef, jmethodID methodId)
    : env_(env), classRef_(classRef), methodId_(methodId) {}

StaticMethod::~StaticMethod() { reset(); }

StaticMethod::StaticMethod(StaticMethod&& other) noexcept
    : env_(std::exchange(other.env_, nullptr)),
      classRef_(std::exchange(other.classRef_, nullptr)),
      methodId_(std::exchange(other.methodId_, nullptr)) {}

StaticMethod& StaticMethod::operator=(StaticMethod&& other) noexcept {
    if (this != &other) {
        reset();
        env_ = std::exchange(other.env_, nullptr);
        classRef_ = std::exchange(other.classRef_, nullptr);
        methodId_ = std::exchange(other.methodId_, nullptr);
    }
    return *this;
}

void StaticMethod::reset() {
    if (env_ && classRef_) env_->DeleteLocalRef(classRef_);
    env_ = nullptr;
    classRef_ = nullptr;
    methodId_ = nullptr;
}

}  // namespace engine
