/*
 * A string object with printf-style creation and number parsing; text that does not begin with a
 * number reads as 0.
 */
#include "engine/base/String.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>

#include "base/Format.h"

namespace engine {

String* String::create(const std::string& text) { return createAutoreleased<String>(text); }

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatV(format, args);
    va_end(args);
    return create(text);
}

int String::intValue() const {
    // strtol does not clear errno, so an earlier ERANGE would be mistaken for its own.
    errno = 0;
    long value = std::strtol(text_.c_str(), nullptr, 10);
    // Values outside int are clamped, also where long is wider than int and strtol reports no
    // error.
    if (errno == ERANGE || value > INT_MAX) return value > 0 ? INT_MAX : INT_MIN;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

}  // namespace engine
