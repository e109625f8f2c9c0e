/*
 * Checks how translated texts are parsed, which file a language selects, how the loaded table
 * lives and when a text may serve as a printf format. The parser turns lines of key and value into
 * a map. The lookup fills one process-wide table from the stored language's file on first use and
 * then keeps it, so a test has to reset the table before another language or file can show. A key
 * that is not found is handed back itself, and the formatting calls build on that by using the key
 * as the format.
 */
#include "core/Localization.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/CoreTestSettings.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

using Table = std::map<std::string, std::string>;

// Starts from an empty map each time. The parser adds to the map it is given and leaves a key
// already there as it is, so a reused map would hide later values.
Table parse(const std::string& content) {
    Table table;
    parseLocalizationEntries(content, table);
    return table;
}

// --- what a line yields ---

struct LineCase {
    // Also used as the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::string content;
    Table expected;
};

// Lets GoogleTest print a case by its name instead of its raw contents. It must stand in the same
// namespace as the type to be found.
std::ostream& operator<<(std::ostream& out, const LineCase& c) { return out << c.name; }

class LocalizationLineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LocalizationLineRules, YieldsExactlyTheseEntries) {
    EXPECT_EQ(parse(GetParam().content), GetParam().expected);
}

// The key is the text before the first equals sign less one character, normally the blank, and
// then loses its blanks and quotes. So KEY= becomes KE, while a quoted key gives up only its
// quote. An equals sign in first place makes the whole line the key. A line holding a comment
// marker anywhere is dropped, which takes values with a link along. A carriage return is not
// trimmed, so it shields the closing quote and semicolon, and they stay in the value.
INSTANTIATE_TEST_SUITE_P(
    Lines, LocalizationLineRules,
    ::testing::Values(
        LineCase{"plain_entry", "\"OK\" = \"Yes\";", {{"OK", "Yes"}}},
        LineCase{"blanks_and_tabs_around_every_part", " \t\"OK\"\t =  \t\"Yes\";", {{"OK", "Yes"}}},
        LineCase{"blanks_after_the_closing_semicolon_go", "\"OK\" = \"Yes\"; \t \t", {{"OK", "Yes"}}},
        LineCase{"empty_value", "\"EMPTY\" = \"\";", {{"EMPTY", ""}}},
        LineCase{"equals_inside_the_value_stays", "\"SUM\" = \"1 + 1 = 2\";", {{"SUM", "1 + 1 = 2"}}},
        LineCase{"equals_first_takes_the_whole_line_as_key", "=\"x\";", {{"=\"x\";", "x"}}},
        LineCase{"equals_after_blanks_gives_an_empty_key", "  = value", {{"", "value"}}},
        LineCase{"unquoted_entry", "KEY = value", {{"KEY", "value"}}},
        LineCase{"nothing_between_key_and_equals_loses_a_letter", "KEY= value", {{"KE", "value"}}},
        LineCase{"quoted_key_right_at_equals_keeps_its_text", "\"KEY\"= \"v\";", {{"KEY", "v"}}},
        LineCase{"two_semicolons_both_go_with_the_quote", "\"K\" = \"v\";;", {{"K", "v"}}},
        LineCase{"semicolon_inside_quotes_at_the_end_goes_too", "\"K\" = \"v;\";", {{"K", "v;"}}},
        LineCase{"backslash_n_becomes_a_line_feed", "\"K\" = \"one\\ntwo\\n\";", {{"K", "one\ntwo\n"}}},
        LineCase{"backslash_n_scanned_from_the_start", "\"K\" = \"a\\\\nb\";", {{"K", "a\\\nb"}}},
        LineCase{"other_escapes_are_kept", "\"K\" = \"tab\\t quote\\\" end\";", {{"K", "tab\\t quote\\\" end"}}},
        LineCase{"quote_inside_the_value_stays", "\"K\" = \"say \"hi\" now\";", {{"K", "say \"hi\" now"}}},
        LineCase{"all_leading_quotes_of_key_and_value_go", "\"\"K\"\" = \"\"v\"\";", {{"K", "v"}}},
        LineCase{"line_without_equals_is_skipped", "\"K\" \"v\";", {}},
        LineCase{"line_comment_is_skipped", "// \"K\" = \"v\";", {}},
        LineCase{"block_comment_markers_are_skipped", "/* \"A\" = \"a\";\n\"B\" = \"b\"; */", {}},
        LineCase{"a_value_holding_a_link_is_skipped", "\"URL\" = \"https://example.com\";", {}},
        LineCase{"an_empty_line_yields_nothing", "\n\n", {}},
        LineCase{"last_line_without_line_feed_counts", "\"A\" = \"a\";\n\"B\" = \"b\";", {{"A", "a"}, {"B", "b"}}},
        LineCase{"first_definition_wins", "\"K\" = \"first\";\n\"K\" = \"second\";", {{"K", "first"}}},
        LineCase{"windows_line_ends_keep_the_carriage_return",
                 "\"A\" = \"a\";\r\n\"B\" = \"b\";\r\n", {{"A", "a\";\r"}, {"B", "b\";\r"}}},
        LineCase{"a_lone_carriage_return_does_not_end_a_line", "\"A\" = \"a\";\r\"B\" = \"b\";",
                 {{"A", "a\";\r\"B\" = \"b"}}},
        LineCase{"utf8_texts_pass_byte_for_byte", "\"HELLO\" = \"こんにちは 👋\";", {{"HELLO", "こんにちは 👋"}}}),
    [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST(LocalizationParse, DamagedContentYieldsWhatItYieldsWithoutFailing) {
    std::string junk;
    // 131 is odd, so the bytes run through all 256 values before they repeat, line feeds and
    // equals signs included.
    for (int i = 0; i < 4096; ++i) junk.push_back(static_cast<char>((i * 131 + 7) % 256));
    // Ends the last junk line, so that the entries below start on lines of their own.
    junk += "\n";
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    // The 16 bytes include the line feed.
    junk += std::string("\0\"NUL\" = \"a\0b\";\n", 16);
    junk += "=\n";                // a line of one "="
    junk += "\"\" = \"\";\n\"";  // an empty key, then a lone quote
    Table table = parse(junk);
    // The zero byte in front keeps the key's first quote from being a leading one, so it stays and
    // only the closing quote goes: five bytes in all.
    EXPECT_EQ(table[std::string("\0\"NUL", 5)], std::string("a\0b", 3));
    EXPECT_EQ(table.count("="), 1u);
    EXPECT_EQ(table.count(""), 1u);
}

// --- languages, files and the table's life ---

class LocalizationTest : public ::testing::Test {
protected:
    // The table belongs to the process, so it is cleared before and after each test. Otherwise the
    // first file loaded would answer in later tests.
    void SetUp() override { resetLocalizationTable(); }
    void TearDown() override { resetLocalizationTable(); }

    // Each file holds its own language code under the same key, so a single lookup tells which one
    // was loaded.
    void writeLanguageFiles() {
        settings_.writeResource("Localized_en.txt", "\"WHICH\" = \"en\";\n");
        settings_.writeResource("Localized_jp.txt", "\"WHICH\" = \"jp\";\n");
        settings_.writeResource("Localized_kr.txt", "\"WHICH\" = \"kr\";\n");
    }

    core_testing::CoreTestSettings settings_;
};

TEST_F(LocalizationTest, LanguageIsStoredAndReadBackZeroWhenUnset) {
    EXPECT_EQ(getLanguage(), 0);
    // Reading the language does not store the default.
    EXPECT_FALSE(settings_.store().hasKey("KEY_DEFAULT_LANGUAGE"));
    setLanguage(kLanguageEnglish);
    EXPECT_EQ(getLanguage(), 1);
    // Written to the file at once, so it outlives the process.
    engine::KeyValueStore reread(settings_.storePath());
    EXPECT_EQ(reread.getInt("KEY_DEFAULT_LANGUAGE", -1), 1);
}

struct LanguageCase {
    int stored;
    bool storeIt;  // through setLanguage for 0..3, else as a raw int
    const char* file;
    const char* text;
    const char* requestCode;  // null: none
};

// Values outside 1 to 3 load the Korean file but give no request code, so 0 and 3 show the same
// texts and still differ in what is sent.
TEST_F(LocalizationTest, StoredValueChoosesTheFileAndTheRequestCode) {
    writeLanguageFiles();
    const LanguageCase cases[] = {
        {0, false, "Localized_kr.txt", "kr", nullptr},  // never set
        {0, true, "Localized_kr.txt", "kr", nullptr},
        {1, true, "Localized_en.txt", "en", "en"},
        {2, true, "Localized_jp.txt", "jp", "jp"},
        {3, true, "Localized_kr.txt", "kr", "kr"},
        {4, true, "Localized_kr.txt", "kr", nullptr},
        {-1, true, "Localized_kr.txt", "kr", nullptr},
        {99, true, "Localized_kr.txt", "kr", nullptr},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored " << c.stored << (c.storeIt ? "" : " (unset)"));
        // Removes the previous round's value, so that the unset case is truly unset.
        settings_.store().removeKey("KEY_DEFAULT_LANGUAGE");
        if (c.storeIt && c.stored >= 0 && c.stored <= 3) setLanguage(static_cast<_Language>(c.stored));
        // Values outside the enum go in as raw numbers, as a damaged or foreign settings file
        // could hold them.
        if (c.storeIt && (c.stored < 0 || c.stored > 3)) settings_.store().setInt("KEY_DEFAULT_LANGUAGE", c.stored);
        // Without this the table of the round before would go on answering, whatever language is
        // stored.
        resetLocalizationTable();
        EXPECT_EQ(getLanguage(), c.stored);
        EXPECT_STREQ(localizationFileForLanguage(getLanguage()), c.file);
        EXPECT_STREQ(getStringWithKey("WHICH"), c.text);
        if (c.requestCode) {
            EXPECT_STREQ(getRequestLanguage(), c.requestCode);
        } else {
            EXPECT_EQ(getRequestLanguage(), nullptr);
        }
    }
}

TEST_F(LocalizationTest, MissingKeyGivesBackTheSamePointerAndFoundKeysPointIntoTheTable) {
    settings_.writeResource("Localized_kr.txt", "\"SKIP\" = \"Skip\";\n\"EMPTY\" = \"\";\n");
    const char* missing = "NO_SUCH_KEY";
    // Compares the addresses, not the letters. Callers can tell a missing key by getting their own
    // pointer back.
    EXPECT_EQ(getStringWithKey(missing), missing);
    // A copy in a buffer of its own shows that keys are matched by their text and not by their
    // address.
    std::string copy = "SKIP";
    const char* found = getStringWithKey(copy.c_str());
    EXPECT_STREQ(found, "Skip");
    // The same text every time, handed out from the table without a copy.
    EXPECT_EQ(getStringWithKey("SKIP"), found);
    const char* emptyKey = "EMPTY";
    // An empty translation counts as found: it returns another pointer than the key's, with an
    // empty text.
    EXPECT_NE(getStringWithKey(emptyKey), emptyKey);
    EXPECT_STREQ(getStringWithKey(emptyKey), "");
    EXPECT_EQ(getStringWithKey(nullptr), nullptr);
}

TEST_F(LocalizationTest, TableLoadsOnceAndSetLanguageDoesNotReloadIt) {
    writeLanguageFiles();
    setLanguage(kLanguageJapanese);
    EXPECT_STREQ(getStringWithKey("WHICH"), "jp");
    // The new language is stored, but the table already holds entries and stays until it is reset.
    setLanguage(kLanguageEnglish);
    EXPECT_STREQ(getStringWithKey("WHICH"), "jp");
    // Not read again either: a changed file shows only in a new process.
    settings_.writeResource("Localized_jp.txt", "\"WHICH\" = \"changed\";\n\"NEW\" = \"new\";\n");
    EXPECT_STREQ(getStringWithKey("WHICH"), "jp");
    EXPECT_STREQ(getStringWithKey("NEW"), "NEW");
}

TEST_F(LocalizationTest, FileWithoutEntriesIsTriedAgainOnEveryLookup) {
    // A table without entries counts as not loaded. Each lookup therefore goes back to the file,
    // and the texts appear as soon as it has some, without a reset.
    setLanguage(kLanguageEnglish);
    EXPECT_STREQ(getStringWithKey("OK"), "OK");  // no file at all
    settings_.writeResource("Localized_en.txt", "// only a comment\n\nno equals sign here\n");
    EXPECT_STREQ(getStringWithKey("OK"), "OK");  // a file that yields nothing
    settings_.writeResource("Localized_en.txt", "\"OK\" = \"Fine\";\n");
    EXPECT_STREQ(getStringWithKey("OK"), "Fine");
}

TEST_F(LocalizationTest, AFileMissingOrWithoutTextsIsReportedOnce) {
    std::vector<std::string> log;
    engine::setLogSink([&log](const std::string& line) { log.push_back(line); });
    setLanguage(kLanguageEnglish);
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(getStringWithKey("OK"), "OK");
    // Three lookups tried the file three times, but only the first wrote a line.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Localized_en.txt is missing"), std::string::npos) << log[0];
    // The reset also clears the memory of having reported, so the next failure is logged again and
    // the total rises to 2.
    resetLocalizationTable();
    settings_.writeResource("Localized_en.txt", "// only a comment\n");
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(getStringWithKey("OK"), "OK");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("Localized_en.txt holds no texts"), std::string::npos) << log[1];
    settings_.writeResource("Localized_en.txt", "\"OK\" = \"Fine\";\n");
    EXPECT_STREQ(getStringWithKey("OK"), "Fine");
    EXPECT_EQ(log.size(), 2u);
    // The sink refers to the local vector, so it has to be taken out before the vector is gone.
    engine::setLogSink({});
}

TEST_F(LocalizationTest, DamagedFilesLoadWithoutFailing) {
    setLanguage(kLanguageEnglish);
    std::string binary;
    // All 256 byte values, from 255 down to 0, so a line feed is among them and splits the block
    // in two lines.
    for (int i = 0; i < 256; ++i) binary.push_back(static_cast<char>(255 - i));
    // The first entry ends in a carriage return and so keeps its quote and semicolon. The last one
    // has no line feed of its own and runs on into the bytes behind it, up to the line feed among
    // them.
    settings_.writeResource("Localized_en.txt", binary + "\n\"OK\" = \"Fine\";\r\n\"NEXT\" = \"Next\";" + binary);
    EXPECT_STREQ(getStringWithKey("OK"), "Fine\";\r");
    // rfind with position 0 tests only the beginning, as the bytes after it belong to the value
    // too.
    EXPECT_EQ(std::string(getStringWithKey("NEXT")).rfind("Next\";", 0), 0u);
}

// The app's own files: a key of every screen resolves in each language.
TEST_F(LocalizationTest, RealFilesResolveAKnownKeyInEachLanguage) {
    engine::FileUtils::getInstance()->setSearchPaths({PROJECT_SOURCE_DIR "/assets/"});
    std::vector<std::string> texts;
    for (_Language language : {kLanguageEnglish, kLanguageJapanese, kLanguageKorean}) {
        SCOPED_TRACE(localizationFileForLanguage(language));
        setLanguage(language);
        // Needed in each round, since setting the language alone keeps the texts already loaded.
        resetLocalizationTable();
        const char* key = "ALERT_CONNECTION";
        const char* text = getStringWithKey(key);
        // Different addresses mean that the key was found, even if the text happened to equal the
        // key.
        EXPECT_NE(text, key);
        EXPECT_GT(std::strlen(text), 0u);
        EXPECT_STRNE(getStringWithKey("FB_INVITE_FRIEND_NAME"), "FB_INVITE_FRIEND_NAME");
        texts.push_back(text);
    }
    // Pairwise different texts show that three files were read and not one of them three times.
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
    EXPECT_NE(texts[0], texts[2]);
}

}  // namespace

// --- texts used as printf formats ---

TEST(LocalizedFormatConversions, OnlyTheExpectedConversionsInOrderMatch) {
    struct Case {
        const char* format;
        // The expected arguments in order, one letter each: s for a string, d for an int.
        const char* conversions;
        bool matches;
    };
    // Flags, width and precision are accepted, %i counts as d, and %% takes no argument. Refused
    // are a different number or order, %n, a width given as *, numbered arguments, a length
    // modifier such as in %ld, and a lone percent sign at the end.
    const Case cases[] = {
        {"%s x 1", "s", true},        {"%s ×1", "s", true},          {"x%d", "d", true},
        {"%i items", "d", true},      {"%.2d:%.2d", "dd", true},     {"100%% %s", "s", true},
        {"%-5s|%05d", "sd", true},    {"no conversion", "", true},   {"%d x 1", "s", false},
        {"%s %s", "s", false},        {"x 1", "s", false},           {"%s", "sd", false},
        {"%n%s", "s", false},         {"%*d", "d", false},           {"%1$s", "s", false},
        {"%ld", "d", false},          {"trailing %", "", false},     {"%s %d", "ds", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatConversionsMatch(c.format, c.conversions), c.matches);
    }
    EXPECT_FALSE(formatConversionsMatch(nullptr, "s"));
}

TEST_F(LocalizationTest, ATranslationWhoseConversionsDifferFallsBackToTheKeyAsFormat) {
    setLanguage(kLanguageEnglish);
    // One translation that asks for an int the caller does not pass, one that fits, and one where
    // neither the key nor the translation fits a single string.
    settings_.writeResource("Localized_en.txt",
                            "\"%s x 1\" = \"%d pieces of %s\";\n\"TITLE\" = \"<%s>\";\n\"BROKEN %d\" = \"%d %d\";\n");
    // A good translation formats; a bad one falls back to its key; a bad key stays as it is.
    EXPECT_EQ(formatStringWithKey("TITLE", "s", "Clover"), "<Clover>");
    // The translation's %d would read the string argument as an int, so the key takes its place as
    // the format.
    EXPECT_EQ(formatStringWithKey("%s x 1", "s", "Clover"), "Clover x 1");
    // Here the key does not fit either, so it is returned as plain text and nothing is formatted.
    EXPECT_EQ(formatStringWithKey("BROKEN %d", "s", "Clover"), "BROKEN %d");
    // A missing key comes back from the lookup as itself and then serves as the format.
    EXPECT_EQ(formatStringWithKey("MISSING %s", "s", "Clover"), "MISSING Clover");
    EXPECT_EQ(formatStringWithKey(nullptr, "s", "Clover"), "");
}
