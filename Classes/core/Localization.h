#pragma once

#include <map>
#include <string>

// The player's language, stored as an int under "KEY_DEFAULT_LANGUAGE".
enum _Language {
    kLanguageUnset = 0,
    kLanguageEnglish = 1,
    kLanguageJapanese = 2,
    kLanguageKorean = 3,
};

// Stores the language and flushes the store; the loaded text table stays as it is.
void setLanguage(_Language language);
// The stored value, 0 when unset (values outside 1..3 are returned as stored).
int getLanguage();
// "en", "jp" or "kr"; null for an unset or unknown language.
const char* getRequestLanguage();
// The request language for the names of language-specific pictures; before a language is
// chosen the English pictures stand in, rather than a name built from nothing.
const char* getPictureLanguage();
// The localised text for `key`, or `key` itself when the table lacks it. The table is
// loaded from the current language's file on the first lookup that finds entries; a file
// that is missing or yields nothing is reported once in the log.
const char* getStringWithKey(const char* key);
// The localised text of `key` used as a printf format for the arguments that follow, whose
// conversions `conversions` spells in order (one letter each, "sd" for a text then an int).
// A translation whose conversions differ would read arguments that are not there, so then
// the key itself is the format; a key that differs too is returned as it stands.
std::string formatStringWithKey(const char* key, const char* conversions, ...);
// True when the format's conversions are exactly `conversions` in order: flags, width and
// precision are allowed, "%%" is a plain percent sign, '*', '$' and length modifiers are not.
bool formatConversionsMatch(const char* format, const char* conversions);

// The file that holds the texts of a stored language value.
const char* localizationFileForLanguage(int language);
// Parses localisation file content into `table`; the first definition of a key wins.
void parseLocalizationEntries(const std::string& content, std::map<std::string, std::string>& table);
// Forgets the loaded table and the report of a missing file, as a new process would (tests only).
void resetLocalizationTable();
