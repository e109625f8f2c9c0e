#pragma once

#include <string>
#include <utility>
#include <vector>

// A game-server form: (prefix, value) pairs in the order they were added. The first prefix
// is "name=", every later one "&name=". Values are percent-encoded when the body is built,
// prefixes never, so no value can change the shape of the form.
class RequestForm {
public:
    void add(const std::string& name, const std::string& value);

    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

    // Each prefix unchanged, followed by its value percent-encoded.
    std::string bodyText() const;

    // RFC 3986: A-Z, a-z, 0-9 and "-._~" stay, every other byte becomes "%" and two
    // upper-case hexadecimal digits.
    static std::string percentEncode(const std::string& value);
    static void appendPercentEncoded(const std::string& value, std::string& out);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};
