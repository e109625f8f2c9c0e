/*
 * Builds the one-line text of a record, quoting the value and each parameter key and text through
 * appendQuoted(). Parameters come out in the map's key order, so equal records give equal lines.
 */
#include "analytics/AnalyticsRecord.h"

#include <cstdio>

namespace analytics {

namespace {

void appendQuoted(std::string& out, const std::string& text) {
    out.push_back('"');
    for (char c : text) {
        // Plain char may be signed; without the cast, UTF-8 bytes from 0x80 up would be negative
        // and be escaped as control characters.
        auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

}  // namespace

std::string AnalyticsRecord::toLine() const {
    std::string line = operation;
    line.push_back(' ');
    appendQuoted(line, value);
    if (!params.empty()) {
        line += " {";
        bool first = true;
        for (const auto& [key, paramValue] : params) {
            if (!first) line += ", ";
            first = false;
            appendQuoted(line, key);
            line += ": ";
            appendQuoted(line, paramValue);
        }
        line.push_back('}');
    }
    return line;
}

}  // namespace analytics
