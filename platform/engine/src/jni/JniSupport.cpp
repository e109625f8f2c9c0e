/*
 * Gives native code access to the Java VM: it stores the VM pointer, finds the JNIEnv of the
 * calling thread and looks up static Java methods. setJavaVM() has to come first, since getEnv()
 * returns null without a VM and findStaticMethod() depends on getEnv(). A thread unknown to the VM
 * is attached on demand and detached by a thread-local object when it ends. Failed look-ups clear
 * their Java exception, log the reason and return an empty StaticMethod.
 */
#include "engine/jni/JniSupport.h"

#include <atomic>
#include <string>

#include "engine/base/Log.h"
#include "engine/jni/JniStrings.h"

namespace engine {

namespace {

std::atomic<JavaVM*> gJavaVM{nullptr};

// Detaches, when its thread ends, a thread that getEnv() attached. Threads that were
// attached already (the JVM's own, or the one that created the VM) are left alone.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        // Compared with the current VM, so nothing is called on a pointer that setJavaVM() has
        // since replaced or cleared.
        if (vm && vm == gJavaVM.load()) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread tAttachedThread;

const char* orNone(const char* text) { return text ? text : "(null)"; }

// The throwable's toString(), for the log line; "" when even that fails.
std::string describeThrowable(JNIEnv* env, jthrowable throwable) {
    std::string text;
    jclass objectClass = env->FindClass("java/lang/Object");
    jmethodID toStringId = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (toStringId) {
        auto description = static_cast<jstring>(env->CallObjectMethod(throwable, toStringId));
        // The result of a call that threw must not be used, so the text is read only when
        // toString() returned normally.
        if (!env->ExceptionCheck()) text = toStdString(env, description);
        if (description) env->DeleteLocalRef(description);
    }
    // Covers each step above: a failed class or method look-up leaves an exception pending just as
    // a throwing toString() does.
    env->ExceptionClear();
    if (objectClass) env->DeleteLocalRef(objectClass);
    return text;
}

}  // namespace

void JniSupport::setJavaVM(JavaVM* vm) { gJavaVM.store(vm); }

JavaVM* JniSupport::getJavaVM() { return gJavaVM.load(); }

JNIEnv* JniSupport::getEnv() {
    JavaVM* vm = gJavaVM.load();
    if (!vm) {
        log("JNI: no Java VM");
        return nullptr;
    }
    JNIEnv* env = nullptr;
    jint status = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        log("JNI: GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK || !env) {
        log("JNI: could not attach the thread");
        return nullptr;
    }
    // Marks the thread for detaching at its end. Later calls on it get JNI_OK from GetEnv and
    // return early, so attaching happens once per thread.
    tAttachedThread.vm = vm;
    return env;
}

StaticMethod JniSupport::findStaticMethod(const char* classPath, const char* methodName, const char* signature) {
    if (!classPath || !methodName || !signature) {
        log("JNI: incomplete method look-up: %s.%s %s", orNone(classPath), orNone(methodName), orNone(signature));
        return {};
    }
    JNIEnv* env = getEnv();
    if (!env) {
        log("JNI: no environment for %s.%s %s", classPath, methodName, signature);
        return {};
    }
    // A JNI call with an exception pending is undefined; whoever left it is reported.
    clearPendingException(env, "before a method look-up");

    jclass classRef = env->FindClass(classPath);
    if (!classRef) {
        env->ExceptionClear();
        log("JNI: class not found: %s (for %s %s)", classPath, methodName, signature);
        return {};
    }
    jmethodID methodId = env->GetStaticMethodID(classRef, methodName, signature);
    if (!methodId) {
        env->ExceptionClear();
        env->DeleteLocalRef(classRef);
        log("JNI: static method not found: %s.%s %s", classPath, methodName, signature);
        return {};
    }
    // Ownership of the local class reference passes to the StaticMethod, which deletes it; the
    // failure path above has to delete it by hand.
    return StaticMethod(env, classRef, methodId);
}

// Returns true only if an exception was pending. It is cleared before being described, because
// describeThrowable() makes JNI calls that are not allowed while one is pending.
bool JniSupport::clearPendingException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable throwable = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string description = throwable ? describeThrowable(env, throwable) : std::string();
    if (throwable) env->DeleteLocalRef(throwable);
    log("JNI: Java exception cleared (%s): %s", orNone(context), description.c_str());
    return true;
}

}  // namespace engine
