/*
 * Breaks UTF-8 text into measured lines. lay() decodes the text to code points first, so breaking
 * and kerning work on whole characters, then cuts it at line breaks and hands each paragraph to a
 * LineBreaker, which appends finished lines to the shared result. Each line is encoded back to
 * UTF-8 as it is added. Widths come from the font's advances plus the kerning between neighbours.
 */
#include "text/TextLayout.h"

#include "text/Font.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The sequence length a lead byte announces, 0 for a byte that cannot start one.
int sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 could only start over-long two-byte forms, so they are refused here, and
    // decodeUtf8() need check only three- and four-byte forms for that.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Fills lines greedily, one paragraph at a time. It holds references to the font and the result,
// so both must outlive it, while text_ is valid only during the paragraph() call that set it.
class LineBreaker {
public:
    LineBreaker(const Font& font, float fontSize, float maxWidth, std::vector<TextLine>& lines)
        : font_(font), size_(fontSize), maxWidth_(maxWidth), lines_(lines) {}

    void paragraph(const std::u32string& text) {
        text_ = &text;
        if (maxWidth_ <= 0) return emit(0, text.size());
        const std::size_t n = text.size();
        std::size_t start = 0;  // first character of the line being filled
        std::size_t end = 0;    // one past its last accepted word
        std::size_t i = 0;
        bool emitted = false;
        while (i < n) {
            std::size_t wordStart = i;
            while (wordStart < n && text[wordStart] == U' ') ++wordStart;
            if (wordStart == n) break;  // only spaces left: they trail the line
            std::size_t wordEnd = wordStart;
            while (wordEnd < n && text[wordEnd] != U' ') ++wordEnd;
            // With characters 10 wide, no kerning and a limit of 50, "ab cd ef" accepts "ab" (20)
            // and "ab cd" (50), but "ab cd ef" is 80, so "ab cd" is emitted and "ef" starts the
            // next line.
            if (width(start, wordEnd) <= maxWidth_) {
                end = i = wordEnd;
            } else if (end > start) {
                emit(start, end);
                emitted = true;
                // Restarting at the word skips the spaces before it; the next pass measures the
                // word again on a line of its own.
                start = end = i = wordStart;
            } else {
                // No word has been accepted on this line, so the run itself is cut. At 10 a
                // character and a limit of 30, "abcdefg" becomes "abc", "def" and "g".
                std::size_t cut = widestFit(start, wordEnd);
                emit(start, cut);
                emitted = true;
                start = end = i = cut;
            }
        }
        // An empty paragraph, or one of spaces only, still yields one empty line, so blank lines
        // keep their height in the label.
        if (end > start || !emitted) emit(start, end);
    }

private:
    float width(std::size_t from, std::size_t to) const {
        float total = 0;
        for (std::size_t k = from; k < to; ++k) {
            total += font_.advance((*text_)[k], size_);
            // Kerning counts only between two characters inside the range, so a piece is measured
            // as if it stood alone.
            if (k + 1 < to) total += font_.kerning((*text_)[k], (*text_)[k + 1], size_);
        }
        return total;
    }

    // The end of the longest run from `from` that fits, at least one character long so that
    // every line makes progress.
    std::size_t widestFit(std::size_t from, std::size_t limit) const {
        std::size_t cut = from + 1;
        while (cut < limit && width(from, cut + 1) <= maxWidth_) ++cut;
        return cut;
    }

    void emit(std::size_t from, std::size_t to) {
        std::u32string part = text_->substr(from, to - from);
        while (!part.empty() && part.back() == U' ') part.pop_back();
        // The width is taken after trimming, so that spaces at the end of a line do not shift
        // centred or right-aligned text.
        lines_.push_back({TextLayout::encodeUtf8(part), TextLayout::measure(part, font_, size_)});
    }

    const Font& font_;
    float size_;
    float maxWidth_;
    std::vector<TextLine>& lines_;
    const std::u32string* text_ = nullptr;
};

}  // namespace

std::vector<TextLine> TextLayout::lay(const std::string& text, const Font& font, float fontSize, float maxWidth) {
    std::vector<TextLine> lines;
    // Without this, the loop below would give an empty text one empty line.
    if (text.empty()) return lines;
    std::u32string all = decodeUtf8(text);
    LineBreaker breaker(font, fontSize, maxWidth, lines);
    std::size_t start = 0;
    for (;;) {
        std::size_t brk = all.find(U'\n', start);
        // A text ending in a line break gets a last empty line: "a\n" gives "a" and "".
        breaker.paragraph(all.substr(start, brk == std::u32string::npos ? std::u32string::npos : brk - start));
        if (brk == std::u32string::npos) break;
        start = brk + 1;
    }
    return lines;
}

float TextLayout::measure(const std::u32string& text, const Font& font, float fontSize) {
    float total = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        total += font.advance(text[k], fontSize);
        if (k + 1 < text.size()) total += font.kerning(text[k], text[k + 1], fontSize);
    }
    return total;
}

std::u32string TextLayout::decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        int length = sequenceLength(lead);
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, leaving 0x2; the
        // two following bytes then make 0x82 and 0x20AC.
        char32_t code = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Over-long forms, surrogates and values past U+10FFFF are not characters.
        bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (!valid || overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            out.push_back(kReplacement);
            // Only the lead byte is given up, so a good character after a broken sequence
            // survives: E2 82 41 decodes as two replacements and "A".
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::string TextLayout::encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace engine
