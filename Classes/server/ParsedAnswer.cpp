/*
 * Keeps the private, zero-terminated copy of an answer that the parser overwrites in place, and
 * refills the same buffer when a stopped parse must start again.
 */
#include "server/ParsedAnswer.h"

#include <cstring>

bool ParsedAnswer::copyText(const char* body, std::size_t& length) {
    if (!body) return false;
    const void* firstZero = std::memchr(body, '\0', length);
    if (firstZero) length = static_cast<std::size_t>(static_cast<const char*>(firstZero) - body);
    text.reset(new char[length + 1]);
    recopyText(body, length);
    return true;
}

void ParsedAnswer::recopyText(const char* body, std::size_t length) {
    std::memcpy(text.get(), body, length);
    text[length] = '\0';
}
