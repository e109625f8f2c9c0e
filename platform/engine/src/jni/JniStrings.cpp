/*
 * Converts strings and string arrays between Java and the engine in both directions. Text passes
 * through UTF-16 code units on the way, and utf16ToUtf8() and utf8ToUtf16() do the actual
 * recoding. The array functions convert element by element with the single-string ones. Java
 * exceptions raised when creating an object or finding a class are cleared here, so the caller
 * sees a null or an empty result instead.
 */
#include "engine/jni/JniStrings.h"

#include "engine/base/Log.h"
#include "jni/Utf16.h"

namespace engine {

namespace {

void setFlag(bool* flag, bool value) {
    if (flag) *flag = value;
}

// jchar and char16_t are both 16-bit code units; they are copied, not aliased.
std::u16string readUnits(JNIEnv* env, jstring text) {
    // The length counts UTF-16 code units, not characters, so a surrogate pair counts as two.
    jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<std::size_t>(length));
    if (length > 0) env->GetStringRegion(text, 0, length, units.data());
    return std::u16string(units.begin(), units.end());
}

}  // namespace

// The flag is written before the null check, so a caller can tell a null Java string from an empty
// one; both return "".
std::string toStdString(JNIEnv* env, jstring text, bool* wasNull) {
    setFlag(wasNull, text == nullptr);
    if (!env || !text) return {};
    return utf16ToUtf8(readUnits(env, text));
}

jstring toJavaString(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    std::u16string utf16 = utf8ToUtf16(text);
    std::vector<jchar> units(utf16.begin(), utf16.end());
    jstring result = env->NewString(units.data(), static_cast<jsize>(units.size()));
    if (!result) {
        env->ExceptionClear();
        log("JNI: could not create a Java string of %zu bytes", text.size());
    }
    return result;
}

jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts) {
    if (!env) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        env->ExceptionClear();
        log("JNI: class not found: java/lang/String");
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(texts.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (!array) {
        env->ExceptionClear();
        log("JNI: could not create a Java string array of %zu elements", texts.size());
        return nullptr;
    }
    // One failed element drops the whole array, so a caller gets either a complete array or null.
    // Each element's local reference is deleted at once, because the array keeps its own and a
    // long list could otherwise fill the local reference table.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        jstring element = toJavaString(env, texts[i]);
        if (!element) {
            env->DeleteLocalRef(array);
            return nullptr;
        }
        env->SetObjectArrayElement(array, static_cast<jsize>(i), element);
        env->DeleteLocalRef(element);
    }
    return array;
}

std::vector<std::string> toStringVector(JNIEnv* env, jobjectArray array, bool* wasNull) {
    setFlag(wasNull, array == nullptr);
    std::vector<std::string> texts;
    if (!env || !array) return texts;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        env->ExceptionClear();
        return texts;
    }
    jsize length = env->GetArrayLength(array);
    texts.reserve(static_cast<std::size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        jobject element = env->GetObjectArrayElement(array, i);
        // An Object[] holding something else must not reach the string calls.
        bool isString = element && env->IsInstanceOf(element, stringClass);
        // Null and non-string elements become "" instead of being skipped, so indexes match the
        // Java array: {"a", null, "b"} gives three texts.
        texts.push_back(isString ? toStdString(env, static_cast<jstring>(element)) : std::string());
        if (element) env->DeleteLocalRef(element);
    }
    env->DeleteLocalRef(stringClass);
    return texts;
}

}  // namespace engine
