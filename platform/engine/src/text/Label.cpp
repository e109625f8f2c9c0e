/*
 * Turns a text, a font and an optional box into measured lines and works out where each one sits.
 * The setters for text, font, size and box end in relayout(), which rebuilds the lines, the line
 * height and the content size together, so the three agree. getLineOrigin() combines them with the
 * alignments each time it is asked and keeps nothing. A side of 0 in the box means that side
 * follows the text.
 */
#include "engine/text/Label.h"

#include <algorithm>

#include "engine/scene/DumpText.h"
#include "text/Font.h"
#include "text/TextLayout.h"

namespace engine {

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, const Size& dimensions,
                     TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::init() { return initWithString("", "Helvetica", 12); }

bool Label::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Node::init();
    setAnchorPoint({0.5f, 0.5f});
    text_ = text;
    fontName_ = fontName;
    fontSize_ = std::max(0.0f, fontSize);
    // Each side is clamped on its own: a negative one becomes 0, which relayout() reads as no
    // limit for that side alone.
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the text it already has costs no new layout.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    fontName_ = fontName;
    relayout();
}

void Label::setFontSize(float fontSize) {
    fontSize_ = std::max(0.0f, fontSize);
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = Size(std::max(0.0f, dimensions.width), std::max(0.0f, dimensions.height));
    relayout();
}

// Alignment changes neither the line breaks nor the content size, so no relayout is needed;
// getLineOrigin() reads it when called.
void Label::setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }

void Label::setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }

// The font is looked up again each time rather than kept, so a purge of the font cache never
// leaves a label pointing at a freed font.
void Label::relayout() {
    const Font& font = Font::named(fontName_);
    lineHeight_ = font.lineHeight(fontSize_);
    lines_ = TextLayout::lay(text_, font, fontSize_, dimensions_.width);
    float widest = 0;
    for (const TextLine& line : lines_) widest = std::max(widest, line.width);
    // With no box, three lines of height 20, the widest 80, give 80 x 60; a box of 200 x 0 gives
    // 200 x 60. An empty text has no lines, so its free sides come out as 0.
    float width = dimensions_.width > 0 ? dimensions_.width : widest;
    float height = dimensions_.height > 0 ? dimensions_.height : lineHeight_ * static_cast<float>(lines_.size());
    setContentSize({width, height});
}

Vec2 Label::getLineOrigin(std::size_t index) const {
    if (index >= lines_.size()) return {};
    const Size& box = getContentSize();
    const float block = lineHeight_ * static_cast<float>(lines_.size());
    float top = box.height;
    // In a box 100 high, two lines of height 20 make a block of 40. Centred, top is 70 and the
    // lines sit at y 50 and 30; at the bottom, top is 40 and they sit at 20 and 0.
    if (vAlignment_ == TextVAlignment::Center) top = (box.height + block) / 2;
    if (vAlignment_ == TextVAlignment::Bottom) top = block;
    float x = 0;
    // This is negative when a line is wider than the box; a centred line then sticks out equally
    // on both sides.
    const float spare = box.width - lines_[index].width;
    if (hAlignment_ == TextHAlignment::Center) x = spare / 2;
    if (hAlignment_ == TextHAlignment::Right) x = spare;
    return {x, top - lineHeight_ * static_cast<float>(index + 1)};
}

void Label::describe(std::ostream& out) const {
    out << " text=";
    writeDumpText(out, text_);
    if (getColor() != Color3B::white()) {
        out << " color=";
        writeDumpColor(out, getColor());
    }
}

}  // namespace engine
