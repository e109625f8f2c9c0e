/*
 * Formats text in two passes: vsnprintf first reports the length, then fills a buffer of that size
 * plus the terminating null.
 */
#include "base/Format.h"

#include <cstdio>
#include <vector>

namespace engine {

std::string formatV(const char* format, va_list args) {
    va_list copy;
    // A pass uses up its argument list, so measuring works on a copy.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<std::size_t>(needed));
}

}  // namespace engine
