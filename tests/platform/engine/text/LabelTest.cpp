/*
 * Checks how labels break, measure and place text, with fonts whose metrics are known, so that
 * expected sizes can be worked out by hand. Each test makes labels through Label::create and reads
 * back their lines, content size, line origins or dump. The fallback font paths are shared by all
 * labels, and one test replaces them, so the fixture restores them around every test. Captured log
 * lines show whether a font file failed to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "support/PictureFixture.h"
#include "text/Font.h"
#include "text/TextLayout.h"

using namespace engine;

namespace {

// The paths below are built from this one, so it must stay first: globals in one file are
// initialised from top to bottom. The expected widths hold only with the DejaVu fonts installed in
// this folder.
const std::string kFonts = "/usr/share/fonts/truetype/dejavu/";
const std::string kMono = kFonts + "DejaVuSansMono.ttf";
const std::string kSans = kFonts + "DejaVuSans.ttf";
const std::string kSansBold = kFonts + "DejaVuSans-Bold.ttf";
// DejaVu Sans Mono: every character 1233 units wide, 2048 units to the em, 2384 units per line.
constexpr float kMonoAdvance = 1233.0f / 2048;
// At size 20 a character is about 12.04 wide and a line about 23.28 high.
constexpr float kDejaVuLineHeight = 2384.0f / 2048;

class LabelTest : public testing_support::PictureFixture {
protected:
    void SetUp() override {
        PictureFixture::SetUp();
        // Restored before the test as well as after it, so that a test does not depend on the
        // paths an earlier one set.
        Font::restoreDefaultFallbackPaths();
    }
    void TearDown() override {
        Font::restoreDefaultFallbackPaths();
        PictureFixture::TearDown();
    }
    // Keeps only the text of each line, so that a whole layout compares with a plain list of
    // strings.
    static std::vector<std::string> texts(const Label* label) {
        std::vector<std::string> out;
        for (const TextLine& line : label->getLines()) out.push_back(line.text);
        return out;
    }
};

TEST_F(LabelTest, ALabelIsAsLargeAsItsTextInTheFontsOwnMetrics) {
    Label* label = Label::create("Hello", kMono, 20);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, 5 * kMonoAdvance * 20, 1e-3);
    EXPECT_NEAR(label->getContentSize().height, kDejaVuLineHeight * 20, 1e-3);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getString(), "Hello");

    // The newline starts a second line: "wide line" has 9 characters, so the label is about 108.4
    // wide, and two lines make it about 46.56 high.
    label->setString("wide line\nab");
    EXPECT_NEAR(label->getContentSize().width, 9 * kMonoAdvance * 20, 1e-3);  // the widest line
    EXPECT_NEAR(label->getContentSize().height, 2 * kDejaVuLineHeight * 20, 1e-3);
    // A new size measures the same text again; the width doubles to about 216.7.
    label->setFontSize(40);
    EXPECT_NEAR(label->getContentSize().width, 9 * kMonoAdvance * 40, 1e-3);

    // A proportional font: wide letters take more room than narrow ones.
    EXPECT_GT(Label::create("WWW", kSans, 30)->getContentSize().width,
              Label::create("iii", kSans, 30)->getContentSize().width);
    EXPECT_EQ(Label::create("", kSans, 30)->getContentSize(), Size(0, 0));
    // A font file that cannot be loaded logs a line, so an empty log shows that the sizes above
    // come from the fonts themselves.
    EXPECT_TRUE(logLines().empty());
}

TEST_F(LabelTest, TextWrapsAtTheBoxWidthByWordsAndBreaksLongWords) {
    const float size = 20, a = kMonoAdvance * size;
    // Spaces at a break or at the end of a boxed line are dropped, but those inside a line stay,
    // as in "a  b". Text of spaces alone still gives one empty line, whereas empty text gives no
    // line at all.
    struct Case {
        std::string text;
        int charsPerLine;  // 0 = no box
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 3, {"aaa", "bbb", "ccc"}},
        {"aaa bbb ccc", 11, {"aaa bbb ccc"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"ab cdefghijkl", 5, {"ab", "cdefg", "hijkl"}},
        {"one\ntwo three", 20, {"one", "two three"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"a  b", 10, {"a  b"}},
        {"word   ", 5, {"word"}},
        {"   ", 5, {""}},
        {"ab", 0, {"ab"}},
        {"", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" in " + std::to_string(c.charsPerLine));
        // The half unit keeps rounding from pushing the last character out, yet is far too small
        // to let in another. For 7 characters the box is about 84.79: "aaa bbb" takes 84.29 and
        // fits, and "ccc" moves to the next line.
        float box = c.charsPerLine > 0 ? c.charsPerLine * a + 0.5f : 0;
        Label* label = Label::create(c.text, kMono, size, Size(box, 0), TextHAlignment::Left);
        EXPECT_EQ(texts(label), c.lines);
        for (const TextLine& line : label->getLines())
            EXPECT_NEAR(line.width, static_cast<float>(line.text.size()) * a, 1e-3) << line.text;
        // An empty line takes full height: "a\n\nb" is three lines, about 69.84 high, while empty
        // text is 0 high.
        float height = static_cast<float>(c.lines.size()) * kDejaVuLineHeight * size;
        EXPECT_NEAR(label->getContentSize().height, height, 1e-3);
        // A box width becomes the label's width unchanged, even if the text is shorter or empty,
        // hence the exact comparison.
        if (box > 0) {
            EXPECT_EQ(label->getContentSize().width, box);
        }
    }
    // A box narrower than one character still gets one character a line.
    EXPECT_EQ(texts(Label::create("abc", kMono, size, Size(1, 0), TextHAlignment::Left)),
              (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LabelTest, ABoxHeightIsTheLabelsHeightAndAZeroWidthFollowsTheText) {
    // A width of 0 turns wrapping off, so the 7 characters stay on one line, while the height is
    // the given 60 and not the 23.28 of the line.
    Label* fixed = Label::create("a b c d", kMono, 20, Size(0, 60), TextHAlignment::Center);
    EXPECT_NEAR(fixed->getContentSize().width, 7 * kMonoAdvance * 20, 1e-3);
    EXPECT_EQ(fixed->getContentSize().height, 60);
    // Two characters fit here but "a b" needs three, so each letter gets its own line. Widening
    // the box to 100 must lay the text out again: 7 characters need only about 84.29.
    Label* free = Label::create("a b c d", kMono, 20, Size(2 * kMonoAdvance * 20 + 0.5f, 0), TextHAlignment::Left);
    EXPECT_EQ(free->getLines().size(), 4u);
    free->setDimensions(Size(100, 0));
    EXPECT_EQ(free->getLines().size(), 1u);
}

TEST_F(LabelTest, AlignmentsPlaceTheLinesInTheBox) {
    const float lh = kDejaVuLineHeight * 20, w = 2 * kMonoAdvance * 20;
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Vec2 firstLine;  // lower-left corner of the line
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {0, 100 - lh}},
        {TextHAlignment::Center, TextVAlignment::Center, {(200 - w) / 2, (100 + lh) / 2 - lh}},
        {TextHAlignment::Right, TextVAlignment::Bottom, {200 - w, 0}},
    };
    for (const Case& c : cases) {
        Label* label = Label::create("ab", kMono, 20, Size(200, 100), c.h, c.v);
        Vec2 origin = label->getLineOrigin(0);
        EXPECT_NEAR(origin.x, c.firstLine.x, 1e-3);
        EXPECT_NEAR(origin.y, c.firstLine.y, 1e-3);
    }
    Label* two = Label::create("ab\nabcd", kMono, 20, Size(200, 100), TextHAlignment::Right, TextVAlignment::Top);
    // Each line is aligned by its own width: "abcd" is about 48.16 wide and so starts at x 151.84,
    // two line heights below the top at y 53.44.
    EXPECT_NEAR(two->getLineOrigin(1).y, 100 - 2 * lh, 1e-3);
    EXPECT_NEAR(two->getLineOrigin(1).x, 200 - 4 * kMonoAdvance * 20, 1e-3);
    two->setHorizontalAlignment(TextHAlignment::Left);
    EXPECT_EQ(two->getLineOrigin(1).x, 0);
    // An index past the last line gives a zero origin.
    EXPECT_EQ(two->getLineOrigin(5), Vec2(0, 0));
}

TEST_F(LabelTest, AFontThatCannotLoadFallsBackWithOneLogLine) {
    // This file exists but holds no font data, so loading fails at a later point than for a
    // missing file.
    std::string notAFont = dir.writeText("FZCuYuan-M03T.ttf", "this is no font");
    // Measured with the regular fallback font itself, so an equal width below shows that the
    // fallback was used.
    float expected = Label::create("Score 1,234", kSans, 35)->getContentSize().width;
    // The order of the rows matters: the second expects no log line only because the first has
    // already reported the same path.
    struct Case {
        std::string font;
        std::size_t logLines;
    } cases[] = {
        {dir.file("DOVarav_o.ttf"), 1},  // missing
        {dir.file("DOVarav_o.ttf"), 0},  // already known: no second line
        {notAFont, 1},
        {"Helvetica", 0},  // a system font name maps to the fallback quietly
        {"Arial", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        clearLog();
        Label* label = Label::create("Score 1,234", c.font, 35);
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getContentSize().width, expected, 1e-3);
        EXPECT_EQ(logLines().size(), c.logLines);
    }
    // "Bold" in a name selects the bold fallback, for a system font name and for a missing file
    // alike.
    EXPECT_EQ(Font::named("Helvetica-Bold").getPath(), kSansBold);
    EXPECT_EQ(Font::named(dir.file("Missing-Bold.ttf")).getPath(), kSansBold);
}

TEST_F(LabelTest, WithoutAnyFallbackTextIsMeasuredWithAFixedWidth) {
    // With the regular and the bold fallback both missing, no font file is left to measure with,
    // so the fixed measures of Font apply.
    Font::setFallbackPaths({dir.file("none.ttf")}, {dir.file("none-bold.ttf")});
    Label* label = Label::create("abc\nde", dir.file("DOVarav_o.ttf"), 10);
    ASSERT_NE(label, nullptr);
    EXPECT_NEAR(label->getContentSize().width, 3 * Font::kFixedAdvance * 10, 1e-4);
    EXPECT_NEAR(label->getContentSize().height, 2 * Font::kFixedLineHeight * 10, 1e-4);
    EXPECT_EQ(logLines().size(), 1u);
    EXPECT_TRUE(Font::named("Helvetica").isFixedWidth());
}

TEST_F(LabelTest, AnyTextMeasuresWithoutHarm) {
    // Japanese (the fallback has no such glyphs and measures its missing-glyph box), a
    // carriage return, and bytes that are not UTF-8.
    for (const std::string& text : {std::string("\xE3\x81\x82\xE3\x81\x84 OK"), std::string("line\r\nnext"),
                                    std::string("bad \xFF\xC0\x80 \xE3\x81"), std::string(500, 'x')}) {
        // The box makes the 500 letters, which hold no space to break at, split into many lines.
        Label* label = Label::create(text, kSans, 32, Size(120, 0), TextHAlignment::Center);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->getContentSize().height, 0);
        for (const TextLine& line : label->getLines()) EXPECT_LE(line.width, 120.0f) << line.text;
    }
    // The bad byte becomes one U+FFFD and decoding goes on with the next byte. The literal is
    // split because "\xFFb" would be read as a single longer hex escape.
    EXPECT_EQ(TextLayout::decodeUtf8("a\xFF" "b"), std::u32string(U"a\uFFFDb"));
    EXPECT_EQ(TextLayout::encodeUtf8(U"\u3042\U0001F600"), "\xE3\x81\x82\xF0\x9F\x98\x80");
    Label* none = Label::create("text", kSans, 0);
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
}

TEST_F(LabelTest, TheDumpShowsTheText) {
    Scene* scene = runScene();
    Label* title = Label::create("HOW \"TO\"\nPLAY", kSans, 50);
    title->setPosition(320, 800);
    title->setTag(1003);
    scene->addChild(title);
    Label* count = Label::create("+0", kSans, 25);
    count->setColor({100, 50, 0});
    scene->addChild(count, 2);
    // Quotes and newlines in the text are escaped, which keeps each node on one line of the dump.
    // The second label has no tag, so none is printed, and only the label given a colour shows
    // one.
    EXPECT_EQ(scene->dump(), "Scene z=0 pos=(0,0)\n"
                             "  Label tag=1003 z=0 pos=(320,800) text=\"HOW \\\"TO\\\"\\nPLAY\"\n"
                             "  Label z=2 pos=(0,0) text=\"+0\" color=(100,50,0)\n");
}

}  // namespace
