/*
 * Loads the texts of the stored language into one process-wide table and answers lookups from it.
 * The first lookup reads the language's file line by line and stores a key and a value for each
 * line with an "="; as long as the table stays empty, each lookup tries the file again. Formatted
 * texts use the same lookup, but the format found is compared with the expected conversions before
 * it is used for printing.
 */
#include "core/Localization.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"

namespace {

const char* const kLanguageKey = "KEY_DEFAULT_LANGUAGE";

std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> entries;
    return entries;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimBlanks(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

void stripLeading(std::string& text, char c) {
    std::size_t n = 0;
    while (n < text.size() && text[n] == c) ++n;
    text.erase(0, n);
}

void stripTrailing(std::string& text, char c) {
    while (!text.empty() && text.back() == c) text.pop_back();
}

// Turns a backslash followed by n into a real line break, so a text of several lines fits on one
// line of the file. Other backslashes stay as they are.
std::string expandLineBreaks(const std::string& value) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

// The markers count anywhere in the line, so a line whose text contains "//" is skipped as a
// whole.
bool isCommentLine(const std::string& line) {
    return line.find("/*") != std::string::npos || line.find("//") != std::string::npos ||
           line.find("*/") != std::string::npos;
}

void parseLine(const std::string& line, std::map<std::string, std::string>& entries) {
    if (isCommentLine(line)) return;
    std::size_t equals = line.find('=');
    if (equals == std::string::npos) return;
    // The character just before "=" is dropped from the key, whatever it is.
    std::string key = trimBlanks(line.substr(0, equals == 0 ? 0 : equals - 1));
    // With "=" in first place there is nothing before it, so the whole line becomes the key: "=a"
    // is stored under "=a" with the value "a".
    if (equals == 0) key = trimBlanks(line);
    std::string value = trimBlanks(line.substr(equals + 1));
    stripLeading(key, '"');
    stripTrailing(key, '"');
    // The end is peeled from the outside in: "Yes"; loses its leading quote, then the semicolon,
    // and only then the closing quote that stood before the semicolon, which leaves Yes.
    stripLeading(value, '"');
    stripTrailing(value, ';');
    stripTrailing(value, '"');
    entries.emplace(key, expandLineBreaks(value));
}

// Set once the missing texts have been reported, so that a lookup per frame does not flood
// the log.
bool& missingTextsReported() {
    static bool reported = false;
    return reported;
}

void loadTable() {
    auto* files = engine::FileUtils::getInstance();
    const char* file = localizationFileForLanguage(getLanguage());
    std::string path = files->fullPathForFilename(file);
    if (!path.empty()) parseLocalizationEntries(files->getStringFromFile(path), table());
    if (table().empty() && !missingTextsReported()) {
        missingTextsReported() = true;
        engine::log("Localization: %s %s: every text shows its key", file,
                    path.empty() ? "is missing" : "holds no texts");
    }
}

}  // namespace

void setLanguage(_Language language) {
    engine::KeyValueStore::getInstance()->setInt(kLanguageKey, language);
    engine::KeyValueStore::getInstance()->flush();
}

int getLanguage() { return engine::KeyValueStore::getInstance()->getInt(kLanguageKey, 0); }

const char* getRequestLanguage() {
    switch (getLanguage()) {
        case kLanguageEnglish: return "en";
        case kLanguageJapanese: return "jp";
        case kLanguageKorean: return "kr";
        default: return nullptr;
    }
}

const char* getPictureLanguage() {
    const char* language = getRequestLanguage();
    return language ? language : "en";
}

// An unset or unknown value gets the Korean file here, whereas getPictureLanguage falls back to
// English.
const char* localizationFileForLanguage(int language) {
    switch (language) {
        case kLanguageEnglish: return "Localized_en.txt";
        case kLanguageJapanese: return "Localized_jp.txt";
        default: return "Localized_kr.txt";
    }
}

// The result points into the table, or is the caller's own pointer when there is no entry, so it
// must not be kept beyond a table reset or the life of the key.
const char* getStringWithKey(const char* key) {
    if (!key) return key;
    if (table().empty()) loadTable();
    auto it = table().find(key);
    return it == table().end() ? key : it->second.c_str();
}

bool formatConversionsMatch(const char* format, const char* conversions) {
    if (!format || !conversions) return false;
    const char* expected = conversions;
    for (const char* c = format; *c; ++c) {
        if (*c != '%') continue;
        ++c;
        if (*c == '%') continue;
        while (*c && std::strchr("-+ #0", *c)) ++c;
        while (*c >= '0' && *c <= '9') ++c;
        if (*c == '.') {
            ++c;
            while (*c >= '0' && *c <= '9') ++c;
        }
        // strchr also finds the terminating zero, so the end of the format is tested first; a
        // format that ends in a lone "%" is refused.
        if (!*c || !std::strchr("diouxXcsfeEgG", *c)) return false;
        // Both letters print an int, so they count as the same: "%i/%5d" matches "dd".
        char conversion = *c == 'i' ? 'd' : *c;
        // A surplus conversion meets the terminating zero of the expected list and fails here; a
        // missing one is caught by the test after the loop.
        if (*expected != conversion) return false;
        ++expected;
    }
    return *expected == '\0';
}

std::string formatStringWithKey(const char* key, const char* conversions, ...) {
    if (!key) return std::string();
    const char* format = getStringWithKey(key);
    if (!formatConversionsMatch(format, conversions)) format = key;
    if (!formatConversionsMatch(format, conversions)) return key;
    va_list args;
    va_start(args, conversions);
    // Measuring uses up an argument list, so it works on a copy and leaves the original for the
    // writing pass.
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string text;
    if (length > 0) {
        // The writing pass adds a terminating zero: a text of 5 characters gets room for 6 and is
        // then cut back to 5. A length of 0 or a formatting error gives an empty text.
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(&text[0], text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

void parseLocalizationEntries(const std::string& content, std::map<std::string, std::string>& entries) {
    std::size_t start = 0;
    // Content that ends in a line break yields one more, empty line, which parseLine ignores.
    // After the last line, start is past the size and the loop ends.
    while (start <= content.size()) {
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos) end = content.size();
        parseLine(content.substr(start, end - start), entries);
        start = end + 1;
    }
}

void resetLocalizationTable() {
    table().clear();
    missingTextsReported() = false;
}
