#pragma once

#include <string>
#include <vector>

#include "engine/text/TextLine.h"

namespace engine {

class Font;

// Breaks text into lines for a label: at every line break and, with a width limit, where a
// line would grow wider than the limit. Breaks fall between words (the spaces at a break
// are dropped); a word wider than the limit on its own is broken between characters.
class TextLayout {
public:
    // No lines for an empty text; a limit of 0 or less means no limit.
    static std::vector<TextLine> lay(const std::string& text, const Font& font, float fontSize, float maxWidth);
    static float measure(const std::u32string& text, const Font& font, float fontSize);

    // Invalid UTF-8 bytes decode as U+FFFD each.
    static std::u32string decodeUtf8(const std::string& text);
    static std::string encodeUtf8(const std::u32string& text);
};

}  // namespace engine
