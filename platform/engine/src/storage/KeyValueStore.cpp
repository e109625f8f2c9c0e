#include "engine/storage/KeyValueStore.h"

#include <fcntl.h>
#include <rapidjson/reader.h>
#include <rapidjson/encodedstream.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "storage/StoreWriter.h"
#include "storage/SyncedWrites.h"

namespace engine {

namespace {

// The object alone is parsed; what follows it is checked by hand, NUL bytes included.
// Numbers come as their text, converted by EntryReader.
constexpr unsigned kParseFlags =
    rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseNanAndInfFlag | rapidjson::kParseStopWhenDoneFlag;

// Settings nest one level. The recursive parser, the faster one, stops past this depth, so its
// use of the call stack stays small whatever the file holds; deeper text is read again by the
// iterative parser, which keeps any nesting off the call stack.
constexpr int kMaxRecursiveDepth = 32;

// Reads the entries of the top-level object straight into the values; the keys of values
// of no kept kind (arrays, objects, null, numbers beyond a double) go to `dropped`. A repeated key keeps its last
// value. Numbers are converted here, exactly and whatever the process's locale: RapidJSON's
// own full-precision conversion goes wrong on a zero with a large exponent ("0e400").
class EntryReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, EntryReader> {
public:
    using Values = std::map<std::string, std::variant<bool, long long, double, std::string>>;

    // `maxDepth` 0: nesting of any depth.
    EntryReader(Values& values, std::vector<std::string>& dropped, int maxDepth)
        : values_(values), dropped_(dropped), maxDepth_(maxDepth) {}

    bool notAnObject() const { return notAnObject_; }
    bool tooDeep() const { return tooDeep_; }

    bool Default() { return keep(std::nullopt); }
    bool Bool(bool flag) { return keep(flag); }
    bool String(const char* text, rapidjson::SizeType length, bool) { return keep(std::string(text, length)); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        const char* end = text + length;
        long long integer = 0;
        auto read = std::from_chars(text, end, integer);
        if (read.ec == std::errc() && read.ptr == end) return keep(integer);
        double number = 0;
        read = std::from_chars(text, end, number);
        if (read.ec != std::errc() || read.ptr != end) return keep(std::nullopt);  // beyond a double
        return keep(number);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (depth_ == 1) key_.assign(text, length);
        return true;
    }
    bool StartObject() { return enter(); }
    bool StartArray() {
        if (depth_ == 0) {
            notAnObject_ = true;
            return false;
        }
        return enter();
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    using Kept = std::optional<std::variant<bool, long long, double, std::string>>;

    bool keep(Kept value) {
        if (depth_ == 0) {
            notAnObject_ = true;
            return false;
        }
        if (depth_ > 1) return true;
        if (value) {
            values_[key_] = std::move(*value);
        } else {
            dropped_.push_back(key_);
        }
        return true;
    }
    bool enter() {
        if (depth_ == maxDepth_ && maxDepth_ > 0) {
            tooDeep_ = true;
            return false;
        }
        ++depth_;
        return true;
    }
    // An array or object closing back to the top level was a value of no kept kind.
    bool close() {
        if (--depth_ == 1) dropped_.push_back(key_);
        return true;
    }

    Values& values_;
    std::vector<std::string>& dropped_;
    std::string key_;
    int maxDepth_;
    int depth_ = 0;
    bool notAnObject_ = false;
    bool tooDeep_ = false;
};

// The damage that spoils the whole text, or null; the entries read go to `values`, the keys of
// entries of no kept kind to `dropped`.
template <unsigned kFlags>
const char* readEntries(const std::string& text, EntryReader::Values& values, std::vector<std::string>& dropped,
                        int maxDepth, bool& tooDeep) {
    rapidjson::MemoryStream bytes(text.data(), text.size());
    rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> stream(bytes);
    EntryReader entries(values, dropped, maxDepth);
    rapidjson::Reader reader;
    rapidjson::ParseResult result = reader.Parse<kFlags>(stream, entries);
    tooDeep = entries.tooDeep();
    if (entries.notAnObject()) return "not an object";
    if (result.IsError()) {
        // The library takes a zero byte for the end of the text: "The document is empty" would
        // hide the state of a file that was never written out, zero-filled after a power cut.
        if (result.Offset() < text.size() && text[result.Offset()] == '\0')
            return result.Offset() == 0 ? "it starts with a zero byte" : "it holds a zero byte";
        return rapidjson::GetParseError_En(result.Code());
    }
    if (text.find_first_not_of(" \t\r\n", stream.Tell()) != std::string::npos) return "more after the object";
    return nullptr;
}

// `missing` is apart from `failed` because a store without a file yet is normal: it is not logged,
// and there is no old file to keep.
enum class ReadResult { ok, missing, failed, tooLarge };

// `error` is filled only for `failed`. `text` may hold part of the file after any result but `ok`,
// so it is used only then.
ReadResult readFile(const std::string& path, std::string& text, std::string& error) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::missing;
        error = std::strerror(errno);
        return ReadResult::failed;
    }
    struct stat status {};
    // The size is compared only for a regular file; anything else is held to the limit by the
    // count in the loop.
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<uint64_t>(status.st_size) > KeyValueStore::kMaxFileSize) {
        ::close(fd);
        return ReadResult::tooLarge;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            text.append(buffer, static_cast<std::size_t>(n));
            // The file may still be growing under us.
            if (text.size() > KeyValueStore::kMaxFileSize) {
                ::close(fd);
                return ReadResult::tooLarge;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            // The message is taken before close, which may change errno.
            error = std::strerror(errno);
            ::close(fd);
            return ReadResult::failed;
        }
    }
    ::close(fd);
    return ReadResult::ok;
}

// write may accept fewer bytes than it was given, so the loop goes on from `done` until all are
// taken. On failure errno holds the cause, which writeAtomically turns into its message.
bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A zero return sets no errno, so one is supplied for the caller's message.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// "conf/a.json" gives "conf", "a.json" gives ".", and "/a.json" gives "/" rather than an empty
// name.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename itself survive a power cut; a failure here loses nothing already on disk.
void syncFolder(const std::string& path) {
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// lstat makes a dangling link count as taken. Any error other than ENOENT counts as taken too,
// since it does not prove the name free.
bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 || errno != ENOENT;
}

// "<path>.damaged", or "<path>.damaged-2", "-3"... when that is taken, so that no damaged
// copy replaces an earlier one; past a thousand of them the last name is reused.
std::string freeDamagedName(const std::string& path) {
    const std::string first = path + ".damaged";
    std::string name = first;
    // Each round tests the previous name before making the next: n = 2 tests ".damaged" and, if
    // that is taken, moves to ".damaged-2". The loop ends with "-1000", which is returned
    // untested.
    for (int n = 2; n <= 1000 && exists(name); ++n) name = first + "-" + std::to_string(n);
    return name;
}

// The whole text goes to "<path>.tmp" and is synced before it takes the real file's name,
// so the real file is never seen half-written.
bool writeAtomically(const std::string& path, const std::string& text, bool keepOld, std::string& error) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    if (!ok) error = std::strerror(errno);
    if (ok) SyncedWrites::note();
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = std::strerror(errno);
    }
    if (ok && keepOld) ::rename(path.c_str(), freeDamagedName(path).c_str());
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        error = std::strerror(errno);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    syncFolder(path);
    return true;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    // Never destroyed: objects torn down at exit (screens, the game's own singletons) still
    // use it from their destructors, after function-local statics made later are gone.
    static KeyValueStore* const store = new KeyValueStore();
    return store;
}

// Nothing is read here; the file is opened on first access.
KeyValueStore::KeyValueStore(std::string filePath) : requestedPath_(std::move(filePath)) {}

std::string KeyValueStore::defaultFilePath() {
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.json";
}

void KeyValueStore::ensureLoaded() {
    if (!loaded_) load();
}

void KeyValueStore::load() {
    loaded_ = true;
    unsaved_ = false;
    keepDamagedFile_ = false;
    values_.clear();
    keysReadAsNumbers_.clear();
    path_ = requestedPath_.empty() ? defaultFilePath() : requestedPath_;

    std::string text, error;
    ReadResult read = readFile(path_, text, error);
    if (read == ReadResult::missing) return;
    if (read == ReadResult::failed) {
        log("KeyValueStore: cannot read %s (%s); starting empty", path_.c_str(), error.c_str());
        keepDamagedFile_ = true;
        return;
    }

    if (read == ReadResult::tooLarge) {
        log("KeyValueStore: %s is larger than a settings file can be (over %zu bytes); starting empty", path_.c_str(),
            kMaxFileSize);
        keepDamagedFile_ = true;
        return;
    }

    std::map<std::string, Value> values;
    if (const char* damage = parse(text, values)) {
        log("KeyValueStore: %s is damaged (%s); starting empty", path_.c_str(), damage);
        keepDamagedFile_ = true;
        return;
    }
    keepDamagedFile_ = dropped_ > 0;
    values_ = std::move(values);
}

// A file that is not one JSON object is damaged as a whole. Within the object, a value of
// no kind the store keeps (an array, an object, null) drops that entry alone, with a line
// in the log: every other setting survives it.
const char* KeyValueStore::parse(const std::string& text, std::map<std::string, Value>& values) {
    std::vector<std::string> dropped;
    bool tooDeep = false;
    const char* damage = readEntries<kParseFlags>(text, values, dropped, kMaxRecursiveDepth, tooDeep);
    if (tooDeep) {
        values.clear();
        dropped.clear();
        damage = readEntries<kParseFlags | rapidjson::kParseIterativeFlag>(text, values, dropped, 0, tooDeep);
    }
    if (damage) return damage;
    for (const std::string& key : dropped) {
        log("KeyValueStore: %s: dropped \"%s\", a value that is not a flag, number or text", path_.c_str(),
            key.c_str());
    }
    dropped_ = static_cast<int>(dropped.size());
    return nullptr;
}

// The pointer leads into the map, so callers copy the value out before anything changes or reloads
// it.
const KeyValueStore::Value* KeyValueStore::find(const std::string& key) {
    ensureLoaded();
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// A value of another kind counts as absent: a stored 1 is not taken for true.
bool KeyValueStore::getBool(const std::string& key, bool defaultValue) {
    const Value* value = find(key);
    const bool* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag ? *flag : defaultValue;
}

// A text or a flag where a number is read ("yes" for a count, say) gives the default, as
// any other kind does, but says so: once for each key, not at every read.
const KeyValueStore::Value* KeyValueStore::findNumber(const std::string& key) {
    const Value* value = find(key);
    if (!value || std::holds_alternative<long long>(*value) || std::holds_alternative<double>(*value)) return value;
    if (keysReadAsNumbers_.insert(key).second) {
        log("KeyValueStore: %s: \"%s\" holds a %s where a number is read; the default is used", path_.c_str(),
            key.c_str(), std::holds_alternative<bool>(*value) ? "flag" : "text");
    }
    return nullptr;
}

long long KeyValueStore::getLong(const std::string& key, long long defaultValue) {
    const Value* value = findNumber(key);
    const long long* number = value ? std::get_if<long long>(value) : nullptr;
    return number ? *number : defaultValue;
}

int KeyValueStore::getInt(const std::string& key, int defaultValue) {
    const Value* value = findNumber(key);
    const long long* number = value ? std::get_if<long long>(value) : nullptr;
    if (!number || *number < INT_MIN || *number > INT_MAX) return defaultValue;
    return static_cast<int>(*number);
}

double KeyValueStore::getDouble(const std::string& key, double defaultValue) {
    const Value* value = findNumber(key);
    if (!value) return defaultValue;
    if (const double* number = std::get_if<double>(value)) return *number;
    if (const long long* number = std::get_if<long long>(value)) return static_cast<double>(*number);
    return defaultValue;
}

float KeyValueStore::getFloat(const std::string& key, float defaultValue) {
    return static_cast<float>(getDouble(key, defaultValue));
}

std::string KeyValueStore::getString(const std::string& key, const std::string& defaultValue) {
    const Value* value = find(key);
    const std::string* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : defaultValue;
}

bool KeyValueStore::hasKey(const std::string& key) { return find(key) != nullptr; }

bool KeyValueStore::setBool(const std::string& key, bool value) { return store(key, value); }
// The cast names the kind to store, long long, which is the one getInt and getLong look for.
bool KeyValueStore::setInt(const std::string& key, int value) { return store(key, static_cast<long long>(value)); }
bool KeyValueStore::setLong(const std::string& key, long long value) { return store(key, value); }
// Widening a float to double is exact, so getFloat narrows back to the same value.
bool KeyValueStore::setFloat(const std::string& key, float value) { return store(key, static_cast<double>(value)); }
bool KeyValueStore::setDouble(const std::string& key, double value) { return store(key, value); }
bool KeyValueStore::setString(const std::string& key, const std::string& value) { return store(key, value); }

bool KeyValueStore::removeKey(const std::string& key) {
    ensureLoaded();
    if (values_.erase(key) == 0) return true;
    return changed();
}

bool KeyValueStore::store(const std::string& key, Value value) {
    ensureLoaded();
    values_[key] = std::move(value);
    return changed();
}

// Once the process has begun its exit, nothing flushes after this set: it writes at once.
bool KeyValueStore::changed() {
    unsaved_ = true;
    watchForExit();
    return exitHasBegun() ? flushAndWait() : true;
}

bool KeyValueStore::flush() {
    ensureLoaded();
    if (unsaved_ || (writer_ && writer_->lastWriteFailed())) handOver();
    return !writer_ || !writer_->lastWriteFailed();
}

bool KeyValueStore::flushAndWait() {
    flush();
    return waitForWrites();
}

bool KeyValueStore::waitForWrites() { return !writer_ || writer_->waitFor(ticket_); }

void KeyValueStore::handOver() {
    if (!writer_) writer_ = std::make_unique<StoreWriter>(&writeAtomically);
    ticket_ = writer_->hand(path_, serialize(), keepDamagedFile_);
    keepDamagedFile_ = false;
    unsaved_ = false;
}

// What another store or process reads must hold every value set here so far.
void KeyValueStore::reload() {
    if (loaded_) flushAndWait();
    load();
}

void KeyValueStore::setFilePath(const std::string& filePath) {
    if (loaded_) flushAndWait();
    requestedPath_ = filePath;
    load();
}

KeyValueStore::~KeyValueStore() {
    if (loaded_) flushAndWait();
    std::lock_guard<std::mutex> lock(exitWatch().mutex);
    exitWatch().stores.erase(this);
}

KeyValueStore::ExitWatch& KeyValueStore::exitWatch() {
    // Never destroyed: stores made or torn down late at exit still reach it.
    static ExitWatch* const watch = new ExitWatch();
    return *watch;
}

void KeyValueStore::watchForExit() {
    ExitWatch& watch = exitWatch();
    std::lock_guard<std::mutex> lock(watch.mutex);
    watch.stores.insert(this);
    if (watch.registered) return;
    watch.registered = true;
    std::atexit(&KeyValueStore::writeEveryStoreAtExit);
}

bool KeyValueStore::exitHasBegun() {
    ExitWatch& watch = exitWatch();
    std::lock_guard<std::mutex> lock(watch.mutex);
    return watch.exiting;
}

// A clean exit loses nothing set: what no flush handed over yet is written now.
void KeyValueStore::writeEveryStoreAtExit() {
    ExitWatch& watch = exitWatch();
    std::set<KeyValueStore*> stores;
    {
        std::lock_guard<std::mutex> lock(watch.mutex);
        watch.exiting = true;
        stores = watch.stores;
    }
    for (KeyValueStore* store : stores) store->flushAndWait();
}

std::string KeyValueStore::getFilePath() {
    ensureLoaded();
    return path_;
}

// Entries come out in the map's key order, so the same settings give the same text.
std::string KeyValueStore::serialize() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        writer(buffer);
    writer.StartObject();
    for (const auto& [key, value] : values_) {
        writer.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
        if (const bool* flag = std::get_if<bool>(&value)) {
            writer.Bool(*flag);
        } else if (const long long* integer = std::get_if<long long>(&value)) {
            writer.Int64(*integer);
        } else if (const double* number = std::get_if<double>(&value)) {
            // A whole double is written with its point, 2.0 and not 2, so it loads as a double
            // again. NaN and infinities, which plain JSON lacks, need the writer flag above and
            // its counterpart in kParseFlags.
            writer.Double(*number);
        } else {
            const std::string& text = std::get<std::string>(value);
            writer.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
        }
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

long KeyValueStore::syncedWriteCount() { return SyncedWrites::count(); }

void KeyValueStore::addLatencyToSyncedWritesForTesting(std::chrono::microseconds latency) {
    SyncedWrites::setAddedLatency(latency);
}


}  // namespace engine
