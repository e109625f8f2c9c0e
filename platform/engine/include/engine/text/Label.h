#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/text/TextLine.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// A text in a TrueType font (see Font for names and the fallback).
//
// Without a box (dimensions 0 x 0) the label is as wide as its widest line and as high as
// its lines. A box width wraps the text at that width and is the label's width; a box
// height is the label's height, and a height of 0 grows with the text. The alignments place
// the lines inside the box. Its anchor is its centre.
class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Center,
                        TextVAlignment vAlignment = TextVAlignment::Top);

    const std::string& getString() const { return text_; }
    void setString(const std::string& text);
    const std::string& getFontName() const { return fontName_; }
    void setFontName(const std::string& fontName);
    float getFontSize() const { return fontSize_; }
    void setFontSize(float fontSize);
    const Size& getDimensions() const { return dimensions_; }
    void setDimensions(const Size& dimensions);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);

    const std::vector<TextLine>& getLines() const { return lines_; }
    float getLineHeight() const { return lineHeight_; }
    // The lower-left corner of line `index` in the label's own coordinates.
    Vec2 getLineOrigin(std::size_t index) const;

protected:
    void describe(std::ostream& out) const override;

private:
    void relayout();

    std::string text_;
    std::string fontName_;
    float fontSize_ = 0;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Center;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    std::vector<TextLine> lines_;
    float lineHeight_ = 0;
};

}  // namespace engine
