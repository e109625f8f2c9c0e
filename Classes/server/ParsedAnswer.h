#pragma once

#include <cstddef>
#include <memory>

#include "server/RapidJsonDocument.h"

// A server answer's text parsed in place: a private copy of the body, which the document's
// texts point into, so no text is copied twice. The text of the body ends at its first
// zero byte; nesting of any depth is read without deep recursion.
struct ParsedAnswer {
    std::unique_ptr<char[]> text;
    rapidjson::Document document;

    // True when the body is valid JSON whose top level is an object.
    bool parseObject(const char* body, std::size_t length);
};
