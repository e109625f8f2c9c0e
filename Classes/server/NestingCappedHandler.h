#pragma once

#include <cstddef>
#include <cstdint>

#include "server/RapidJsonDocument.h"

// Passes the recursive parser's events on to `next` (a document, or a reader in front of
// one), and stops the parse once arrays and objects nest deeper than `maxDepth`: the
// recursive parser is the faster one, and the cap keeps its use of the call stack small
// whatever the input. `tooDeep()` tells a stop for depth from a syntax error, so the
// caller can read such input another way.
// Every event is forwarded inline; the parser calls these once per token.
template <class Next>
class NestingCappedHandler {
public:
    using Ch = char;
    using SizeType = rapidjson::SizeType;

    NestingCappedHandler(Next& next, std::size_t maxDepth) : next_(next), maxDepth_(maxDepth) {}

    bool tooDeep() const { return tooDeep_; }

    bool Null() { return next_.Null(); }
    bool Bool(bool value) { return next_.Bool(value); }
    bool Int(int value) { return next_.Int(value); }
    bool Uint(unsigned value) { return next_.Uint(value); }
    bool Int64(int64_t value) { return next_.Int64(value); }
    bool Uint64(uint64_t value) { return next_.Uint64(value); }
    bool Double(double value) { return next_.Double(value); }
    bool RawNumber(const Ch* text, SizeType length, bool copy) { return next_.RawNumber(text, length, copy); }
    bool String(const Ch* text, SizeType length, bool copy) { return next_.String(text, length, copy); }
    bool Key(const Ch* text, SizeType length, bool copy) { return next_.Key(text, length, copy); }
    bool StartObject() { return enter() && next_.StartObject(); }
    bool EndObject(SizeType members) {
        --depth_;
        return next_.EndObject(members);
    }
    bool StartArray() { return enter() && next_.StartArray(); }
    bool EndArray(SizeType elements) {
        --depth_;
        return next_.EndArray(elements);
    }

private:
    bool enter() {
        if (depth_ == maxDepth_) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }

    Next& next_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};
