#include "JavaVmFixture.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/JniStrings.h"
#include "engine/jni/JniSupport.h"

#if defined(__SANITIZE_ADDRESS__)
// The JVM relies on SIGSEGV (safepoints, null checks) and never frees everything it took.
extern "C" const char* __asan_default_options() { return "handle_segv=0:detect_leaks=0"; }
#endif

namespace testing_support {

namespace {

// Atomic because the VM may print from threads other than the test's.
std::atomic<int> gJniWarnings{0};

// Everything the VM prints passes here, so the misuse that -Xcheck:jni reports (a call
// made with an exception pending, ...) fails the test that caused it.
jint JNICALL printFromJava(FILE* stream, const char* format, va_list args) {
    char buffer[4096];
    // Formatted into a buffer first, since the text must be searched and a va_list can be walked
    // only once. Longer output is cut to 4095 characters.
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    if (std::strstr(buffer, "WARNING in native method")) ++gJniWarnings;
    std::fputs(buffer, stream);
    return length;
}

JavaVM* createJavaVM() {
    // The option only points into this string, so it must live until JNI_CreateJavaVM returns.
    std::string classPath = std::string("-Djava.class.path=") + GAME_JAVA_JAR;
    std::vector<JavaVMOption> options(4);
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("-Xmx256m");
    // The VM takes the replacement print function through extraInfo under this option name.
    options[3].optionString = const_cast<char*>("vfprintf");
    options[3].extraInfo = reinterpret_cast<void*>(&printFromJava);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail, so the JNI checks cannot be dropped
    // unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // Handed to the engine before any test runs, as SetUp gets its JNIEnv through JniSupport.
    engine::JniSupport::setJavaVM(vm);
    return vm;
}

// The elements must be Java strings, as the cast is unchecked. The reference to the list stays
// with the caller.
std::vector<std::string> readStringList(JNIEnv* env, jobject list) {
    std::vector<std::string> out;
    jclass listClass = env->FindClass("java/util/List");
    jmethodID size = env->GetMethodID(listClass, "size", "()I");
    jmethodID get = env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
    jint count = env->CallIntMethod(list, size);
    EXPECT_FALSE(engine::JniSupport::clearPendingException(env, "List.size"));
    for (jint i = 0; i < count; ++i) {
        auto element = static_cast<jstring>(env->CallObjectMethod(list, get, i));
        EXPECT_FALSE(engine::JniSupport::clearPendingException(env, "List.get"));
        out.push_back(engine::toStdString(env, element));
        // Released in each round, so a long list does not pile up local references.
        env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(listClass);
    return out;
}

}  // namespace

JavaVM* testJavaVM() {
    // Created on the first call only. A failed start is remembered as null, so every later test
    // fails in SetUp without another try.
    static JavaVM* vm = createJavaVM();
    return vm;
}

void JavaVmTest::SetUp() {
    ASSERT_NE(testJavaVM(), nullptr) << "no Java VM";
    env_ = engine::JniSupport::getEnv();
    ASSERT_NE(env_, nullptr);
    callStaticVoid("org/gameengine/standin/Device", "reset", "()V");
    // Read after the reset, so that only warnings printed from here on count against this test.
    jniWarningsBefore_ = gJniWarnings.load();
    engine::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
}

void JavaVmTest::TearDown() {
    // The sink holds a pointer to this fixture and must go before the fixture is destroyed.
    engine::setLogSink({});
    // TearDown runs even when SetUp failed, possibly before env_ was obtained.
    if (env_) {
        EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
        // The tests share one thread, so an exception left here would spoil the next test.
        env_->ExceptionClear();
    }
    EXPECT_EQ(gJniWarnings.load(), jniWarningsBefore_) << "the VM reported JNI misuse (see its output)";
}

// A failed lookup does not stop the test: the failure is recorded and the empty method is returned
// to the caller.
engine::StaticMethod JavaVmTest::lookUp(const char* classPath, const char* name, const char* signature) {
    engine::StaticMethod method = engine::JniSupport::findStaticMethod(classPath, name, signature);
    EXPECT_TRUE(method) << classPath << "." << name << signature;
    return method;
}

void JavaVmTest::expectNoException(const char* context) {
    EXPECT_FALSE(engine::JniSupport::clearPendingException(env_, context)) << context << " threw";
}

// Takes over the local reference: text must not be used after this call. Null is accepted and
// nothing is released for it.
std::string JavaVmTest::takeString(jobject text) {
    std::string out = engine::toStdString(env_, static_cast<jstring>(text));
    if (text) env_->DeleteLocalRef(text);
    return out;
}

std::string JavaVmTest::lastCall() {
    return takeString(callStaticObject("org/gameengine/standin/CallLog", "last", "()Ljava/lang/String;"));
}

std::vector<std::string> JavaVmTest::calls() {
    jobject list = callStaticObject("org/gameengine/standin/CallLog", "entries", "()Ljava/util/List;");
    std::vector<std::string> out = list ? readStringList(env_, list) : std::vector<std::string>();
    if (list) env_->DeleteLocalRef(list);
    return out;
}

int JavaVmTest::deliverPending() {
    return callStaticInt("org/gameengine/standin/Device", "deliverPending", "()I");
}

std::vector<std::string> JavaVmTest::takeDeliveryErrors() {
    jobject list = callStaticObject("org/gameengine/standin/Device", "takeDeliveryErrors", "()Ljava/util/List;");
    std::vector<std::string> out = list ? readStringList(env_, list) : std::vector<std::string>();
    if (list) env_->DeleteLocalRef(list);
    return out;
}

void JavaVmTest::loadTestGame() {
    // The flag lasts for the whole process, so only the first test that asks loads the library.
    static bool loaded = false;
    if (loaded) return;
    jstring path = engine::toJavaString(env_, TEST_GAME_LIBRARY);
    // Loaded by a Java class, because the VM looks for native methods in the libraries that a
    // class's own loader has loaded.
    callStaticVoid("org/gameengine/host/DesktopHost", "loadLibrary", "(Ljava/lang/String;)V", path);
    env_->DeleteLocalRef(path);
    loaded = true;
}

jstring JavaVmTest::javaStringFromUtf16(const std::u16string& text) {
    // Copied unit by unit without any check, so even an unpaired surrogate reaches Java.
    std::vector<jchar> units(text.begin(), text.end());
    return env_->NewString(units.data(), static_cast<jsize>(units.size()));
}

bool JavaVmTest::javaEquals(jobject a, jobject b) {
    jclass objectClass = env_->FindClass("java/lang/Object");
    jmethodID equals = env_->GetMethodID(objectClass, "equals", "(Ljava/lang/Object;)Z");
    // The method ID comes from Object, but the call runs the override of a's own class, so two
    // strings compare by their text. The first argument must not be null.
    bool same = env_->CallBooleanMethod(a, equals, b) == JNI_TRUE;
    expectNoException("equals");
    env_->DeleteLocalRef(objectClass);
    return same;
}

// Counts UTF-16 units, not characters: U+1F600 counts as 2.
jint JavaVmTest::javaLength(jstring text) { return env_->GetStringLength(text); }

}  // namespace testing_support
