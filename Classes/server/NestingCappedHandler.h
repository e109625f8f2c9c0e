#pragma once

#include <cstddef>
#include <cstdint>

#include "server/RapidJsonDocument.h"

// Builds a document from the recursive parser's events, and stops the parse once arrays
// and objects nest deeper than `maxDepth`: the recursive parser is the faster one, and the
// cap keeps its use of the call stack small whatever the input. `tooDeep()` tells a stop
// for depth from a syntax error, so the caller can read such input another way.
// Every event is forwarded inline; the parser calls these once per token.
class NestingCappedHandler {
public:
    using Ch = char;
    using SizeType = rapidjson::SizeType;

    NestingCappedHandler(rapidjson::Document& document, std::size_t maxDepth)
        : document_(document), maxDepth_(maxDepth) {}

    bool tooDeep() const { return tooDeep_; }

    bool Null() { return document_.Null(); }
    bool Bool(bool value) { return document_.Bool(value); }
    bool Int(int value) { return document_.Int(value); }
    bool Uint(unsigned value) { return document_.Uint(value); }
    bool Int64(int64_t value) { return document_.Int64(value); }
    bool Uint64(uint64_t value) { return document_.Uint64(value); }
    bool Double(double value) { return document_.Double(value); }
    bool RawNumber(const Ch* text, SizeType length, bool copy) { return document_.RawNumber(text, length, copy); }
    bool String(const Ch* text, SizeType length, bool copy) { return document_.String(text, length, copy); }
    bool Key(const Ch* text, SizeType length, bool copy) { return document_.Key(text, length, copy); }
    bool StartObject() { return enter() && document_.StartObject(); }
    bool EndObject(SizeType members) {
        --depth_;
        return document_.EndObject(members);
    }
    bool StartArray() { return enter() && document_.StartArray(); }
    bool EndArray(SizeType elements) {
        --depth_;
        return document_.EndArray(elements);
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

    rapidjson::Document& document_;
    std::size_t maxDepth_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};
