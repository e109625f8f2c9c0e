#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "server/NestingCappedHandler.h"
#include "server/RapidJsonDocument.h"

// A server answer's text parsed in place: a private copy of the body, which the document's
// texts point into, so no text is copied twice. The text of the body ends at its first
// zero byte; nesting of any depth is read without deep recursion.
struct ParsedAnswer {
    std::unique_ptr<char[]> text;
    rapidjson::Document document;

    // True when the body is valid JSON whose top level is an object.
    bool parseObject(const char* body, std::size_t length) { return parseObject(body, length, document); }

    // The same, with the parser's events passing through `events` on their way to the
    // document, for a reader that takes a part of the answer straight from the parse and
    // hands the rest on to `document`. `events` is a RapidJSON handler with a startOver(),
    // called when the text is parsed once more from its start.
    template <class Events>
    bool parseObject(const char* body, std::size_t length, Events& events);

private:
    // Answers nest a few levels; deeper input is read by the iterative parser, which keeps
    // any nesting off the call stack.
    static constexpr std::size_t kMaxRecursiveDepth = 32;

    // False for a null body; the copy ends at the body's first zero byte.
    bool copyText(const char* body, std::size_t& length);
    void recopyText(const char* body, std::size_t length);
    template <unsigned kFlags, class Handler>
    bool parseInto(Handler& handler);
};

template <class Events>
bool ParsedAnswer::parseObject(const char* body, std::size_t length, Events& events) {
    if (!copyText(body, length)) return false;
    NestingCappedHandler<Events> capped(events, kMaxRecursiveDepth);
    if (!parseInto<rapidjson::kParseInsituFlag>(capped)) {
        if (!capped.tooDeep()) return false;
        // The stopped parse has already changed the copy in place.
        recopyText(body, length);
        if constexpr (!std::is_same_v<Events, rapidjson::Document>) events.startOver();
        if (!parseInto<rapidjson::kParseInsituFlag | rapidjson::kParseIterativeFlag>(events)) return false;
    }
    return document.IsObject();
}

template <unsigned kFlags, class Handler>
bool ParsedAnswer::parseInto(Handler& handler) {
    bool parsed = false;
    auto generator = [&](rapidjson::Document&) {
        rapidjson::InsituStringStream stream(text.get());
        rapidjson::Reader reader;
        parsed = !reader.Parse<kFlags>(stream, handler).IsError();
        return parsed;
    };
    document.Populate(generator);
    return parsed;
}
