#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine {

// Conversions between the engine's UTF-8 texts and Java strings. They go through UTF-16,
// so embedded NULs and 4-byte characters survive (JNI's NewStringUTF would take neither).
// Results are local references owned by the caller; on failure (out of memory) they are
// null and no exception is left pending.

// A null string reads as "" and sets *wasNull (when given); *wasNull is false otherwise.
std::string toStdString(JNIEnv* env, jstring text, bool* wasNull = nullptr);

jstring toJavaString(JNIEnv* env, const std::string& text);

jobjectArray toJavaStringArray(JNIEnv* env, const std::vector<std::string>& texts);

// A null array reads as empty and sets *wasNull; null elements read as "".
std::vector<std::string> toStringVector(JNIEnv* env, jobjectArray array, bool* wasNull = nullptr);

}  // namespace engine
