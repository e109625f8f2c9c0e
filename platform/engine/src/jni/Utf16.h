#pragma once

#include <string>

namespace engine {

// Java strings are UTF-16; the engine's texts are UTF-8. Converting through UTF-16 (and
// not through JNI's "modified UTF-8") keeps embedded NULs and characters outside the
// Basic Multilingual Plane (4-byte UTF-8, surrogate pairs in Java) intact both ways.
// Malformed input never fails: each bad byte or unpaired surrogate becomes U+FFFD.

std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace engine
