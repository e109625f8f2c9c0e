/*
 * Builds the body of a server form: fields collect in order with their separators already in
 * place, and bodyText joins them, percent-encoding the values and leaving the names as given.
 */
#include "server/RequestForm.h"

namespace {

bool isUnreserved(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

}  // namespace

void RequestForm::add(const std::string& name, const std::string& value) {
    std::string prefix = pairs_.empty() ? name + "=" : "&" + name + "=";
    pairs_.emplace_back(std::move(prefix), value);
}

std::string RequestForm::bodyText() const {
    std::string body;
    for (const auto& [prefix, value] : pairs_) {
        body += prefix;
        appendPercentEncoded(value, body);
    }
    return body;
}

std::string RequestForm::percentEncode(const std::string& value) {
    std::string out;
    appendPercentEncoded(value, out);
    return out;
}

void RequestForm::appendPercentEncoded(const std::string& value, std::string& out) {
    static const char kHexDigits[] = "0123456789ABCDEF";
    out.reserve(out.size() + value.size());
    for (char c : value) {
        // Works byte by byte, so a character of several bytes becomes several escapes: the bytes
        // C3 A9 give %C3%A9. The unsigned value keeps the shift below from producing a negative
        // index.
        auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out += c;
        } else {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        }
    }
}
