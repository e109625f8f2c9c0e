/*
 * Recodes text between UTF-8 and UTF-16, one code point at a time. Going to UTF-16, decodeUtf8()
 * reads a code point and advances the position, and appendUtf16() writes it as one unit or a
 * surrogate pair. Going back, utf16ToUtf8() joins the pairs itself and appendUtf8() writes one to
 * four bytes.
 */
#include "jni/Utf16.h"

#include <cstddef>

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Length of the sequence a lead byte starts and the smallest code point it may encode
// (anything below is an overlong form); 0 for a byte that cannot lead.
struct Lead {
    std::size_t length;
    char32_t minimum;
    // The payload bits of the lead byte, with the length marker masked off.
    char32_t bits;
};

Lead readLead(unsigned char byte) {
    if (byte < 0x80) return {1, 0, byte};
    if ((byte & 0xE0) == 0xC0) return {2, 0x80, static_cast<char32_t>(byte & 0x1F)};
    if ((byte & 0xF0) == 0xE0) return {3, 0x800, static_cast<char32_t>(byte & 0x0F)};
    if ((byte & 0xF8) == 0xF0) return {4, 0x10000, static_cast<char32_t>(byte & 0x07)};
    return {0, 0, 0};
}

// Decodes the code point at `pos` and moves past it; a malformed sequence yields U+FFFD
// and moves past its lead byte only, so the bytes after it are read afresh.
char32_t decodeUtf8(const std::string& text, std::size_t& pos) {
    auto lead = readLead(static_cast<unsigned char>(text[pos]));
    // A sequence cut off by the end of the text is caught here, so the loop below never reads past
    // it.
    if (lead.length == 0 || pos + lead.length > text.size()) {
        ++pos;
        return kReplacement;
    }
    char32_t point = lead.bits;
    for (std::size_t i = 1; i < lead.length; ++i) {
        auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte)) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: for E2 82 AC the value goes 0x2, 0x82, 0x20AC,
        // which is the euro sign.
        point = (point << 6) | (byte & 0x3F);
    }
    // Overlong forms, values past the Unicode range and encoded surrogates are refused. C0 80
    // decodes to 0, below the minimum 0x80, so it yields U+FFFD, and the stray 80 then yields a
    // second one.
    if (point < lead.minimum || point > 0x10FFFF || isHighSurrogate(point) || isLowSurrogate(point)) {
        ++pos;
        return kReplacement;
    }
    pos += lead.length;
    return point;
}

void appendUtf16(std::u16string& out, char32_t point) {
    if (point < 0x10000) {
        out.push_back(static_cast<char16_t>(point));
        return;
    }
    // The 20 bits left are split in two halves: U+1F600 becomes 0xF600, whose upper bits 0x3D give
    // D83D and whose lower bits 0x200 give DE00.
    point -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (point >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (point & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else if (point < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (point >> 18)));
        out.push_back(static_cast<char>(0x80 | ((point >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input: no byte yields more than one unit, and a 4-byte sequence yields two.
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) appendUtf16(out, decodeUtf8(text, pos));
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    // One unit needs at most three bytes; a surrogate pair needs four for its two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            char32_t low = text[++i];
            // Undoes the split in appendUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The pre-increment above has already consumed the low half.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace engine
