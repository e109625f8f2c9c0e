#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <variant>

namespace engine {

class StoreWriter;

// The game's small persistent settings: typed values under text keys, kept in one JSON
// file. A set changes the values in memory only; flush() writes the whole file once,
// atomically (a temporary file beside it, synced, then renamed over it), so the file
// always holds either the old or the new values, never half of them, and a flush with
// nothing changed writes nothing. The write is made on a thread of the store's own, the
// newest values winning over older ones not yet written; flushAndWait() is for values
// that must be on disk before the caller's next step. A clean exit, reload(),
// setFilePath() and the store's destruction write whatever was set and not yet flushed.
// A file that cannot be read, is not one JSON object or is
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
    ~KeyValueStore();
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

    // Each setter keeps the value in memory, for the next flush; true unless the process
    // is exiting and the value, written at once then, could not be written.
    bool setBool(const std::string& key, bool value);
    bool setInt(const std::string& key, int value);
    bool setLong(const std::string& key, long long value);
    bool setFloat(const std::string& key, float value);
    bool setDouble(const std::string& key, double value);
    bool setString(const std::string& key, const std::string& value);
    bool removeKey(const std::string& key);

    // Hands the values to the writer when they changed since the last flush or the last
    // write failed; false when the last write that finished had failed (the values stay in
    // memory, and the next flush tries again).
    bool flush();
    // flush(), then waits until the file holds every value; false when it could not be
    // written.
    bool flushAndWait();
    // Until every flush so far has reached the disk; false when the last write failed.
    bool waitForWrites();
    // Forgets the values in memory and reads the file again.
    void reload();
    // Switches to another file ("" for the default one) and reads it.
    void setFilePath(const std::string& filePath);
    std::string getFilePath();

    // "<writable path>UserDefault.json".
    static std::string defaultFilePath();

    // The files every store of this process has synced for its durable writes so far (the
    // cost a phone's flash makes slow).
    static long syncedWriteCount();
    // For benchmarks and tests: each durable write takes this much longer, as a phone's
    // flash would (5 to 30 ms a synced write); zero takes it off.
    static void addLatencyToSyncedWritesForTesting(std::chrono::microseconds latency);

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
    bool changed();
    void handOver();
    std::string serialize() const;

    // The stores with values to write at a clean exit, and whether it has begun.
    struct ExitWatch {
        std::mutex mutex;
        std::set<KeyValueStore*> stores;
        bool registered = false;
        bool exiting = false;
    };
    static ExitWatch& exitWatch();
    void watchForExit();
    static bool exitHasBegun();
    static void writeEveryStoreAtExit();

    std::string requestedPath_;
    std::string path_;
    bool loaded_ = false;
    bool unsaved_ = false;
    bool keepDamagedFile_ = false;
    int dropped_ = 0;
    std::map<std::string, Value> values_;
    // Keys whose text or flag a number getter has met and logged since the file was read.
    std::set<std::string> keysReadAsNumbers_;
    std::unique_ptr<StoreWriter> writer_;
    std::uint64_t ticket_ = 0;
};

}  // namespace engine
