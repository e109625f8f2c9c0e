#include "server/ParsedAnswer.h"

#include <cstring>

#include "server/NestingCappedHandler.h"

namespace {

// Answers nest a few levels; deeper input is read by the iterative parser, which keeps any
// nesting off the call stack.
constexpr std::size_t kMaxRecursiveDepth = 32;

void copyText(ParsedAnswer& answer, const char* body, std::size_t length) {
    std::memcpy(answer.text.get(), body, length);
    answer.text[length] = '\0';
}

bool parseRecursively(ParsedAnswer& answer, bool& tooDeep) {
    bool parsed = false;
    auto generator = [&](rapidjson::Document& document) {
        NestingCappedHandler handler(document, kMaxRecursiveDepth);
        rapidjson::InsituStringStream stream(answer.text.get());
        rapidjson::Reader reader;
        parsed = !reader.Parse<rapidjson::kParseInsituFlag>(stream, handler).IsError();
        tooDeep = handler.tooDeep();
        return parsed;
    };
    answer.document.Populate(generator);
    return parsed;
}

}  // namespace

bool ParsedAnswer::parseObject(const char* body, std::size_t length) {
    if (!body) return false;
    const void* firstZero = std::memchr(body, '\0', length);
    if (firstZero) length = static_cast<std::size_t>(static_cast<const char*>(firstZero) - body);
    text.reset(new char[length + 1]);
    copyText(*this, body, length);
    bool tooDeep = false;
    if (!parseRecursively(*this, tooDeep)) {
        if (!tooDeep) return false;
        // The stopped parse has already changed the copy in place.
        copyText(*this, body, length);
        document.ParseInsitu<rapidjson::kParseIterativeFlag>(text.get());
        if (document.HasParseError()) return false;
    }
    return document.IsObject();
}
