/*
 * Writes small property lists to disk, reads them back as engine objects and checks the kinds,
 * values and nesting. Reading is all or nothing: a list with one bad element gives null, with a
 * single log line to say so. The base fixture provides the folder for the files and the captured
 * log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/base/Bool.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Double.h"
#include "engine/base/Integer.h"
#include "engine/base/String.h"
#include "engine/storage/PropertyList.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

const char* const kHeader =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";

// Fixture for lists that are well formed on the outside, so that a test only has to spell out the
// part it is about.
class PropertyListTest : public testing_support::PictureFixture {
protected:
    // Wraps the body in the header and the plist element, writes it and returns the full path to
    // read from. Tests of broken or bare files write their text directly instead.
    std::string plist(const std::string& name, const std::string& body) {
        return dir.writeText(name, std::string(kHeader) + "<plist version=\"1.0\">\n" + body + "\n</plist>\n");
    }
};

TEST_F(PropertyListTest, AnArrayOfPictureNames) {
    // The file name has no extension, so the reader cannot depend on one. The empty string must
    // remain an entry, or the indices after it would shift.
    std::string path = plist("brickName", "<array><string>brick_1_1.png</string><string>brick_1_2.png</string>"
                                           "<string></string><string>a &amp; b</string></array>");
    Array* names = PropertyList::arrayFromFile(path);
    ASSERT_NE(names, nullptr);
    // Stops the test on a wrong count, since the lines below index up to 3.
    ASSERT_EQ(names->count(), 4u);
    EXPECT_EQ(names->objectAtIndexAs<String>(0)->getString(), "brick_1_1.png");
    EXPECT_EQ(names->objectAtIndexAs<String>(1)->getString(), "brick_1_2.png");
    EXPECT_EQ(names->objectAtIndexAs<String>(2)->getString(), "");
    // The XML entity is turned back into a plain ampersand.
    EXPECT_EQ(names->objectAtIndexAs<String>(3)->getString(), "a & b");
    EXPECT_TRUE(logLines().empty());
}

TEST_F(PropertyListTest, ADictionaryOfEveryKind) {
    // One entry for each element kind, with spaces between them that must not become values.
    // 9000000000 does not fit in 32 bits, so integers have to be kept as 64-bit values.
    std::string path = plist("all.plist",
                             "<dict>"
                             "  <key>text</key><string>hello</string>"
                             "  <key>count</key><integer>-42</integer>"
                             "  <key>big</key><integer>9000000000</integer>"
                             "  <key>ratio</key><real>0.25</real>"
                             "  <key>yes</key><true/>"
                             "  <key>no</key><false/>"
                             "  <key>when</key><date>2013-05-01T10:00:00Z</date>"
                             "  <key>blob</key><data>AAEC</data>"
                             "  <key>list</key><array><integer>1</integer><dict/></array>"
                             "  <key>inner</key><dict><key>name</key><string>x</string></dict>"
                             "</dict>");
    Dictionary* d = PropertyList::dictionaryFromFile(path);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->count(), 10u);
    EXPECT_EQ(d->valueForKey("text"), "hello");
    EXPECT_EQ(d->objectForKeyAs<Integer>("count")->getValue(), -42);
    EXPECT_EQ(d->objectForKeyAs<Integer>("big")->getValue(), 9000000000LL);
    EXPECT_DOUBLE_EQ(d->objectForKeyAs<Double>("ratio")->getValue(), 0.25);
    EXPECT_TRUE(d->objectForKeyAs<Bool>("yes")->getValue());
    EXPECT_FALSE(d->objectForKeyAs<Bool>("no")->getValue());
    // Dates and data are handed over as the text in the file, neither parsed nor decoded.
    EXPECT_EQ(d->valueForKey("when"), "2013-05-01T10:00:00Z");
    EXPECT_EQ(d->valueForKey("blob"), "AAEC");
    Array* list = d->objectForKeyAs<Array>("list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->objectAtIndexAs<Integer>(0)->getValue(), 1);
    // An empty dictionary is a real object in the list, not null.
    EXPECT_NE(list->objectAtIndexAs<Dictionary>(1), nullptr);
    EXPECT_EQ(d->objectForKeyAs<Dictionary>("inner")->valueForKey("name"), "x");
}

TEST_F(PropertyListTest, ATopLevelValueWithoutThePlistElementIsRead) {
    // Neither the XML header nor the plist element is present; the array itself is the root.
    std::string path = dir.writeText("bare.plist", "<array><string>a</string></array>");
    Array* list = PropertyList::arrayFromFile(path);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 1u);
}

TEST_F(PropertyListTest, BadListsGiveNullAndOneLogLine) {
    std::string deep;
    // 150 arrays inside each other, all properly closed, so the only thing wrong is the depth. The
    // reader has a limit below that.
    for (int i = 0; i < 150; ++i) deep += "<array>";
    for (int i = 0; i < 150; ++i) deep += "</array>";
    // Each case has one fault. Valid parts do not save a list: the unclosed one holds a complete
    // string, and "12x" is not read as 12. The integer of twenty nines is beyond the 64-bit
    // maximum of about 9.2e18.
    struct Case {
        const char* what;
        std::string text;  // "" = no file at all
    } cases[] = {
        {"missing file", ""},
        {"not XML", "just some words"},
        {"unclosed", "<plist><array><string>a</string></plist>"},
        {"empty plist", "<plist></plist>"},
        {"unknown element", "<plist><array><thing/></array></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>a</string></dict></plist>"},
        {"bad integer", "<plist><array><integer>12x</integer></array></plist>"},
        {"empty integer", "<plist><array><integer></integer></array></plist>"},
        {"integer too large", "<plist><array><integer>99999999999999999999</integer></array></plist>"},
        {"bad real", "<plist><array><real>one</real></array></plist>"},
        {"nested too deep", "<plist>" + deep + "</plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the log so that the count below belongs to this case alone.
        clearLog();
        // A case without text points to a file that is never written; the others overwrite the
        // same file in turn.
        std::string path = c.text.empty() ? dir.file("missing.plist") : dir.writeText("bad.plist", c.text);
        EXPECT_EQ(PropertyList::objectFromFile(path), nullptr);
        EXPECT_EQ(logLines().size(), 1u);
    }
}

// Asking for the wrong kind gives null rather than an object of another type.
TEST_F(PropertyListTest, TheTopLevelMustBeOfTheKindAskedFor) {
    std::string array = plist("a.plist", "<array/>");
    std::string dictionary = plist("d.plist", "<dict/>");
    EXPECT_EQ(PropertyList::dictionaryFromFile(array), nullptr);
    EXPECT_EQ(PropertyList::arrayFromFile(dictionary), nullptr);
    // One line for each mismatch. Counted before the matching reads, which then show that the
    // files themselves were fine.
    EXPECT_EQ(logLines().size(), 2u);
    // An empty top-level array or dictionary is still a result, so null is left to mean failure.
    EXPECT_NE(PropertyList::arrayFromFile(array), nullptr);
    EXPECT_NE(PropertyList::dictionaryFromFile(dictionary), nullptr);
}

}  // namespace
