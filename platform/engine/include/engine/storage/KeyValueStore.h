#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine {

// The game's small persistent settings: typed values under text keys, kept in one JSON
// file. Every set writes the whole file at once, atomically (a temporary file beside it,
// synced, then renamed over it), so the file always holds either the old or the new
// values, never half of them. A file that cannot be read, is not one JSON object or is
// larger than kMaxFileSize counts as empty, with one warning in the log; an entry whose value
// is of no kind kept here is dropped alone, with a warning of its own. Either way the file
// is kept beside the new one when the next write replaces it, as "<name>.damaged" or, when
// that is taken by an earlier one, "<name>.damaged-2", "-3"... Texts are stored byte for
// byte. Main thread only.
class KeyValueStore {
public:
    static KeyValueStore* getInstance();

    // A few hundred settings take a few kilobytes; a file beyond this is refused unread.
    static constexpr std::size_t kMaxFileSize = 16u * 1024 * 1024;

    // A store over `filePath`; "" means defaultFilePath(), looked up when first used.
    explicit KeyValueStore(std::string filePath = "");
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Each getter gives the default when the key is missing or holds a value of another
    // kind. Numbers convert where nothing is lost: any integer reads as a double, an
    // integer within int's range as an int. A number getter that meets a text or a flag says
    // so in the log, once for each key.
    bool getBool(const std::string& key, bool defaultValue = false);
    int getInt(const std::string& key, int defaultValue = 0);
    long long getLong(const std::string& key, long long defaultValue = 0);
    float getFloat(const std::string& key, float defaultValue = 0);
    double getDouble(const std::string& key, double defaultValue = 0);
    std::string getString(const std::string& key, const std::string& defaultValue = "");
    bool hasKey(const std::string& key);

    // Each setter keeps the value and writes the file; false when the file could not be
    // written (the value is kept all the same, and the next write or flush() tries again).
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setLong(const std::string& key, long long value);
    bool setFloat(const std::string& key, float value);
    bool setDouble(const std::string& key, double value);
    bool setString(const std::string& key, const std::string& value);
    bool removeKey(const std::string& key);

    // Writes the file if an earlier write failed; true when the file holds every value.
    bool flush();
    // Forgets the values in memory and reads the file again.
    void reload();
    // Switches to another file ("" for the default one) and reads it.
    void setFilePath(const std::string& filePath);
    std::string getFilePath();

    // "<writable path>UserDefault.json".
    static std::string defaultFilePath();

private:
    using Value = std::variant<bool, long long, double, std::string>;

    void ensureLoaded();
    void load();
    // Reads the file's text into `values`; the damage that spoils the whole file, or null.
    // Entries dropped on their own are counted in dropped_.
    const char* parse(const std::string& text, std::map<std::string, Value>& values);
    const Value* find(const std::string& key);
    // The value under `key` when it is a number, else null; a text or flag is logged once.
    const Value* findNumber(const std::string& key);
    bool store(const std::string& key, Value value);
    bool save();
    std::string serialize() const;

    std::string requestedPath_;
    std::string path_;
    bool loaded_ = false;
    bool unsaved_ = false;
    bool keepDamagedFile_ = false;
    int dropped_ = 0;
    std::map<std::string, Value> values_;
    // Keys whose text or flag a number getter has met and logged since the file was read.
    std::set<std::string> keysReadAsNumbers_;
};

}  // namespace engine
