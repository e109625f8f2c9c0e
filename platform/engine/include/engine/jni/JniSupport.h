#pragma once

#include <jni.h>

#include "engine/jni/StaticMethod.h"

namespace engine {

// The engine's door to the Java virtual machine: it keeps the VM the library was loaded
// into, hands out the calling thread's JNIEnv and finds static Java methods.
// Every failure is reported by one log line and a null/empty answer; no Java exception
// is ever left pending for the caller.
class JniSupport {
public:
    // Called from the library's JNI load hook. Null forgets the VM (threads attached
    // earlier are then no longer detached by this class).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();

    // The calling thread's JNIEnv. A thread the VM does not know yet is attached, and
    // detached again when it ends. Null without a VM or when attaching fails.
    static JNIEnv* getEnv();

    // Looks up `classPath` ("java/lang/String" form), then its static method by name and
    // JNI signature. Empty when the VM, the class or the method is missing.
    static StaticMethod findStaticMethod(const char* classPath, const char* methodName, const char* signature);

    // Clears an exception the last Java call left pending, logging one line with
    // `context`; true when there was one. Callers use it after every call into Java.
    static bool clearPendingException(JNIEnv* env, const char* context);
};

}  // namespace engine
