/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions, and what becomes of broken
 * input. Well-formed texts must come through each direction unchanged, while bad bytes and
 * unpaired surrogates must turn into U+FFFD instead of failing or vanishing. Most cases sit in
 * tables walked by a loop, which traces the label so that a failure names its case.
 */
#include <gtest/gtest.h>

#include <string>

#include "jni/Utf16.h"

using engine::utf16ToUtf8;
using engine::utf8ToUtf16;

namespace {

struct RoundTrip {
    const char* label;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellFormedTextsConvertBothWaysUnchanged) {
    const RoundTrip cases[] = {
        {"empty", "", u""},
        {"ascii", "lang=jp&userId=42", u"lang=jp&userId=42"},
        {"two-byte", "caf\xC3\xA9 \xC2\xA5", u"café ¥"},
        {"japanese", "友達にハートを送る", u"友達にハートを送る"},
        {"four-byte", "\xF0\x9F\x98\x80\xF0\x9F\x8E\xAE", u"\U0001F600\U0001F3AE"},
        {"embedded NUL", std::string("a\0b\0", 4), std::u16string(u"a\0b\0", 4)},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"last before surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    };
    for (const RoundTrip& text : cases) {
        SCOPED_TRACE(text.label);
        EXPECT_EQ(utf8ToUtf16(text.utf8), text.utf16);
        EXPECT_EQ(utf16ToUtf8(text.utf16), text.utf8);
    }
}

// The number of replacements is part of the rule: E3 81 is a correct start of a three-byte
// sequence, yet it gives two U+FFFD, not one for the whole fragment.
TEST(Utf16, MalformedUtf8BecomesOneReplacementPerBadByte) {
    const struct {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
        {"bad lead", "\xFF\xFE", u"\uFFFD\uFFFD"},
        {"truncated at the end", "ok\xE3\x81", u"ok\uFFFD\uFFFD"},
        {"interrupted sequence", "\xE3" "A", u"\uFFFDA"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"encoded surrogate (modified UTF-8 style)", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text.label);
        EXPECT_EQ(utf8ToUtf16(text.utf8), text.utf16);
    }
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
    EXPECT_EQ(utf16ToUtf8(std::u16string{u'a', char16_t(0xD83D)}), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xDE00), u'b'}), "\xEF\xBF\xBD" "b");
    // Only the first high surrogate is replaced; the second still pairs with 0xDE00 and gives
    // U+1F600.
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83D), char16_t(0xD83D), char16_t(0xDE00)}),
              "\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

}  // namespace
