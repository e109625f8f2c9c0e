#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const std::string& line) { warnings.push_back(line); });
    }
    // The sink captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { setLogSink(nullptr); }

    testing_support::TempFolder temp;
    // Built from temp, which must therefore be declared first.
    std::string path = temp.file("UserDefault.json");
    std::vector<std::string> warnings;
};

TEST_F(KeyValueStoreTest, EveryKindOfValueSurvivesARestart) {
    // The length of 35 is given because the text contains a zero byte, where a plain literal would
    // be cut off.
    const std::string awkward("quote \" slash \\ newline \n nul \0 end", 35);
    // The emoji is stored as two surrogate halves of three bytes each, and the nul as two bytes.
    // Standard UTF-8 allows neither, so the store may not reject or tidy them.
    const std::string modifiedUtf8 = "emoji \xED\xA0\xBD\xED\xB8\x80 and nul \xC0\x80";  // as Java hands them over
    {
        // This store is destroyed at the end of the block, before the next one opens the file.
        KeyValueStore store(path);
        EXPECT_TRUE(store.setBool("KEYISSYSLOCALTIMEINTERVALSET", true));
        EXPECT_TRUE(store.setBool("KEYISINGAMEWHENLASTQUIT", false));
        store.setInt("firstlaunchkey", 1);
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setLong("syslocaltimeinterval", LLONG_MIN);
        store.setLong("big", LLONG_MAX);
        store.setFloat("volume", 0.1f);
        store.setFloat("tiny", FLT_MIN);
        store.setDouble("third", 1.0 / 3);
        // Standard JSON has no way to write infinity, so this relies on the store's own reading
        // and writing of numbers.
        store.setDouble("infinite", -INFINITY);
        store.setString("KEY_DEFAULT_LANGUAGE", "日本語");
        store.setString("awkward", awkward);
        store.setString("java", modifiedUtf8);
        store.setString("empty", "");
        // Uses the awkward text as a key, with quote, newline and zero byte, and gives it a value
        // whose bytes FF and FE never occur in UTF-8.
        store.setString(awkward, "raw \xFF\xFE bytes");
    }
    KeyValueStore store(path);  // a new process, as far as the file is concerned
    EXPECT_TRUE(store.getBool("KEYISSYSLOCALTIMEINTERVALSET"));
    // The default is the opposite of the stored value, so a lost entry would show up as true.
    EXPECT_FALSE(store.getBool("KEYISINGAMEWHENLASTQUIT", true));
    EXPECT_EQ(store.getInt("firstlaunchkey"), 1);
    EXPECT_EQ(store.getInt("min"), INT_MIN);
    EXPECT_EQ(store.getInt("max"), INT_MAX);
    EXPECT_EQ(store.getLong("syslocaltimeinterval"), LLONG_MIN);
    EXPECT_EQ(store.getLong("big"), LLONG_MAX);
    EXPECT_EQ(store.getFloat("volume"), 0.1f);
    EXPECT_EQ(store.getFloat("tiny"), FLT_MIN);
    EXPECT_EQ(store.getDouble("third"), 1.0 / 3);
    EXPECT_EQ(store.getDouble("infinite"), -INFINITY);
    EXPECT_EQ(store.getString("KEY_DEFAULT_LANGUAGE"), "日本語");
    EXPECT_EQ(store.getString("awkward"), awkward);
    EXPECT_EQ(store.getString("java"), modifiedUtf8);
    EXPECT_TRUE(store.hasKey("empty"));
    // An empty text is a stored value and must not be replaced by the default.
    EXPECT_EQ(store.getString("empty", "default"), "");
    EXPECT_EQ(store.getString(awkward), "raw \xFF\xFE bytes") << "keys need the same care as texts";
    EXPECT_TRUE(warnings.empty());
}

// The heart timer sets six values at once: they reach the disk together, in one synced
// write, at the flush.
TEST_F(KeyValueStoreTest, SetsStayInMemoryUntilAFlushWritesThemOnceAndAFlushOfNothingWritesNothing) {
    KeyValueStore store(path);
    KeyValueStore other(path);
    const long writesBefore = KeyValueStore::syncedWriteCount();
    for (int i = 0; i < 6; ++i) store.setInt("extratimelife" + std::to_string(i), i);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(KeyValueStore::syncedWriteCount(), writesBefore);
    EXPECT_TRUE(store.flushAndWait());
    EXPECT_EQ(KeyValueStore::syncedWriteCount(), writesBefore + 1);
    EXPECT_NE(temp.read("UserDefault.json").find("extratimelife5"), std::string::npos);
    other.reload();
    EXPECT_EQ(other.getInt("extratimelife3"), 3);

    EXPECT_TRUE(store.flushAndWait());
    EXPECT_TRUE(store.removeKey("no such key"));
    EXPECT_TRUE(store.flushAndWait());
    EXPECT_EQ(KeyValueStore::syncedWriteCount(), writesBefore + 1) << "nothing changed, nothing written";

    EXPECT_TRUE(store.removeKey("extratimelife3"));
    EXPECT_TRUE(store.flushAndWait());
    other.reload();
    EXPECT_FALSE(other.hasKey("extratimelife3"));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Flushes made while the disk is slow do not queue up: the newest values replace the ones
// not yet begun, and every value is on disk once the store is waited for.
TEST_F(KeyValueStoreTest, FlushesDuringASlowWriteEndInTheNewestValuesWithFewerWrites) {
    KeyValueStore store(path);
    KeyValueStore::addLatencyToSyncedWritesForTesting(std::chrono::milliseconds(20));
    const long writesBefore = KeyValueStore::syncedWriteCount();
    for (int i = 1; i <= 10; ++i) {
        store.setInt("heartcount", i);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_TRUE(store.waitForWrites());
    KeyValueStore::addLatencyToSyncedWritesForTesting(std::chrono::microseconds(0));
    const long writes = KeyValueStore::syncedWriteCount() - writesBefore;
    EXPECT_GE(writes, 1);
    EXPECT_LT(writes, 10);
    EXPECT_EQ(KeyValueStore(path).getInt("heartcount"), 10);
}

// Getters widen but do not convert: an integer can be read as a long, double or float, while texts
// are not parsed, fractions are not cut and a bool is not a number.
TEST_F(KeyValueStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
    KeyValueStore store(path);
    store.setString("text", "12");
    store.setInt("number", 7);
    store.setLong("long", 1LL << 40);
    store.setDouble("fraction", 2.5);
    store.setBool("flag", true);

    EXPECT_EQ(store.getInt("missing", 42), 42);
    EXPECT_EQ(store.getString("missing", "x"), "x");
    EXPECT_EQ(store.getInt("text", -1), -1);
    EXPECT_EQ(store.getInt("flag", -1), -1);
    EXPECT_EQ(store.getInt("fraction", -1), -1);
    EXPECT_EQ(store.getInt("long", -1), -1) << "too big for an int";
    EXPECT_EQ(store.getLong("number"), 7);
    EXPECT_EQ(store.getDouble("number"), 7.0);
    // 2 to the power of 40 is exact in a float, so the comparison can be strict.
    EXPECT_EQ(store.getFloat("long"), static_cast<float>(1LL << 40));
    // A conversion would make 7 true; the false shows that the default was used.
    EXPECT_FALSE(store.getBool("number", false));
    EXPECT_EQ(store.getString("number", "none"), "none");
    EXPECT_EQ(store.getDouble("text", -1), -1);
}

// A text or flag where a number is read is logged once for each key; the default stands.
TEST_F(KeyValueStoreTest, ATextWhereANumberIsReadIsLoggedOncePerKey) {
    temp.write("UserDefault.json", "{\"extratimelife\": \"yes\", \"firstlaunchkey\": true, \"gold\": 12}");
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("extratimelife", 3), 3);
    EXPECT_EQ(store.getLong("extratimelife", 4), 4);
    EXPECT_EQ(store.getDouble("extratimelife", 5), 5);
    EXPECT_EQ(store.getFloat("firstlaunchkey", 6), 6);
    EXPECT_EQ(store.getInt("gold"), 12);
    EXPECT_EQ(store.getInt("missing", 7), 7);
    EXPECT_EQ(store.getString("extratimelife"), "yes");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("\"extratimelife\" holds a text where a number is read"), std::string::npos)
        << warnings[0];
    EXPECT_NE(warnings[1].find("\"firstlaunchkey\" holds a flag where a number is read"), std::string::npos)
        << warnings[1];
    store.reload();  // read anew: said again once
    EXPECT_EQ(store.getInt("extratimelife", 3), 3);
    EXPECT_EQ(store.getInt("extratimelife", 3), 3);
    EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreWithoutAWarning) {
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("firstlaunchkey"), 0);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyValueStoreTest, DamagedFileReadsAsEmptyWithOneWarningAndTheNextWriteRepairsIt) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"truncated", "{\"firstlaunchkey\":1,\"extratimelife\"", "Missing a colon"},
        {"empty", "", "The document is empty"},
        {"binary junk",
         std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0\xff\xfe\x13",
                     14),
         "Invalid value"},
        {"not an object", "[1, 2, 3]", "not an object"},
        {"more after the object", "{\"firstlaunchkey\": 1} {\"firstlaunchkey\": 2}", "more after the object"},
        {"zeros after the object", std::string("{\"firstlaunchkey\": 1}\0\0\0", 24), "more after the object"},
        // Zero-filled, as a file whose blocks never reached the disk before a power cut.
        {"zeros only", std::string(4096, '\0'), "starts with a zero byte"},
        {"a zero byte within", std::string("{\"firstlaunchkey\": 1,\0\"extratimelife\": 2}", 41),
         "holds a zero byte"},
        // Far deeper than the call stack could take, and never closed.
        {"deep and cut short", "{\"firstlaunchkey\": " + std::string(100000, '['), "Invalid value"},
        {"deep array", std::string(100000, '[') + std::string(100000, ']'), "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        temp.write("UserDefault.json", c.bytes);
        KeyValueStore store(path);
        EXPECT_EQ(store.getInt("firstlaunchkey", -5), -5);
        EXPECT_EQ(store.getInt("extratimelife", -5), -5);
        EXPECT_EQ(store.getInt("anything", -5), -5);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(path), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.reason), std::string::npos) << warnings[0];

        EXPECT_TRUE(store.setInt("KEYISGAMEPLAYEDONCE", 1));
        EXPECT_TRUE(store.flushAndWait());
        KeyValueStore restarted(path);
        EXPECT_EQ(restarted.getInt("KEYISGAMEPLAYEDONCE"), 1);
        EXPECT_EQ(warnings.size(), 1u);
        EXPECT_EQ(temp.read("UserDefault.json.damaged"), c.bytes) << "the damaged file is kept aside";
        std::filesystem::remove(path + ".damaged");
    }
}

TEST_F(KeyValueStoreTest, AValueOfNoKeptKindDropsOnlyItsOwnEntry) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> dropped;
    };
    const Case cases[] = {
        {"an array", "{\"firstlaunchkey\": [1], \"extratimelife\": 2, \"name\": \"Aiko\"}", {"firstlaunchkey"}},
        {"null", "{\"firstlaunchkey\": null, \"extratimelife\": 2, \"name\": \"Aiko\"}", {"firstlaunchkey"}},
        {"an object and an array", "{\"a\": {\"b\": 1}, \"extratimelife\": 2, \"c\": [], \"name\": \"Aiko\"}",
         {"a", "c"}},
        // 100,000 levels, 200 KB: read without deep recursion, and dropped like any array.
        {"a value nested far deeper than the call stack could take",
         "{\"extratimelife\": 2, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') +
             ", \"name\": \"Aiko\"}",
         {"deep"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        warnings.clear();
        temp.write("UserDefault.json", c.bytes);
        KeyValueStore store(path);
        EXPECT_EQ(store.getInt("extratimelife"), 2);
        EXPECT_EQ(store.getString("name"), "Aiko");
        ASSERT_EQ(warnings.size(), c.dropped.size());
        for (std::size_t i = 0; i < c.dropped.size(); ++i) {
            EXPECT_FALSE(store.hasKey(c.dropped[i]));
            EXPECT_NE(warnings[i].find("\"" + c.dropped[i] + "\""), std::string::npos) << warnings[i];
        }

        EXPECT_TRUE(store.setInt("KEYISGAMEPLAYEDONCE", 1));
        EXPECT_TRUE(store.flushAndWait());
        KeyValueStore restarted(path);
        EXPECT_EQ(restarted.getInt("KEYISGAMEPLAYEDONCE"), 1);
        EXPECT_EQ(restarted.getInt("extratimelife"), 2);
        EXPECT_EQ(warnings.size(), c.dropped.size()) << "the rewritten file is sound";
        EXPECT_EQ(temp.read("UserDefault.json.damaged"), c.bytes) << "the damaged file is kept aside";
        std::filesystem::remove(path + ".damaged");
    }
}

// A zero with a large exponent once came back as garbage from the JSON library's exact
// conversion; numbers are now converted apart from it, exactly.
TEST_F(KeyValueStoreTest, NumbersReadExactlyWhateverTheirForm) {
    // The forms at the edges: 5e-324 is the smallest positive double, 9223372036854775807 the
    // largest long, and one more than that no longer fits a long but is exact as a double, being 2
    // to the power of 63. NaN and -Infinity are accepted although standard JSON lacks them.
    temp.write("UserDefault.json",
               "{\"zero\": 0e111, \"negativeZero\": -0.0e300, \"tiny\": 5e-324, \"nan\": NaN,"
               " \"infinite\": -Infinity, \"big\": 9223372036854775807, \"bigger\": 9223372036854775808,"
               " \"third\": 0.3333333333333333}");
    KeyValueStore store(path);
    // The default of 7 tells a zero that was read from an entry that was lost.
    EXPECT_EQ(store.getDouble("zero", 7), 0.0);
    EXPECT_EQ(store.getDouble("negativeZero", 7), 0.0);
    EXPECT_EQ(store.getDouble("tiny"), 5e-324);
    // NaN is unequal even to itself, so it cannot be checked with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(store.getDouble("nan")));
    EXPECT_EQ(store.getDouble("infinite"), -INFINITY);
    EXPECT_EQ(store.getLong("big"), LLONG_MAX);
    EXPECT_EQ(store.getDouble("bigger"), 9223372036854775808.0);
    EXPECT_EQ(store.getDouble("third"), 0.3333333333333333);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyValueStoreTest, EachDamagedFileIsKeptUnderANameOfItsOwn) {
    // Two files that are lost as a whole, and one that loses only its entry c. All three must be
    // kept.
    const std::string damages[] = {"{\"a\": ", "[2]", "{\"c\": null, \"d\": 4}"};
    for (const std::string& damage : damages) {
        temp.write("UserDefault.json", damage);
        KeyValueStore store(path);
        EXPECT_TRUE(store.setInt("KEYISGAMEPLAYEDONCE", 1));
    }
    // The first copy has no number and counting starts at 2, so an earlier copy is never
    // overwritten.
    EXPECT_EQ(temp.read("UserDefault.json.damaged"), damages[0]);
    EXPECT_EQ(temp.read("UserDefault.json.damaged-2"), damages[1]);
    EXPECT_EQ(temp.read("UserDefault.json.damaged-3"), damages[2]);
    // The sound entry of the third file is still there after the rewrite.
    EXPECT_EQ(KeyValueStore(path).getInt("d"), 4);
}

TEST_F(KeyValueStoreTest, AFileLargerThanASettingsFileCanBeIsRefusedUnread) {
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // A sparse file: its size is claimed without the bytes being written.
        ASSERT_EQ(::truncate(path.c_str(), 300ll * 1024 * 1024), 0);
        std::fclose(file);
    }
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("firstlaunchkey", 9), 9);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("larger than a settings file can be"), std::string::npos) << warnings[0];
    EXPECT_TRUE(store.setInt("firstlaunchkey", 1));
    EXPECT_TRUE(store.flushAndWait());
    EXPECT_EQ(KeyValueStore(path).getInt("firstlaunchkey"), 1);
    EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), 300ull * 1024 * 1024);
}

TEST_F(KeyValueStoreTest, UnreadableFileIsAnEmptyStoreUntilTheNextWriteTakesItsPlace) {
    std::filesystem::create_directories(path);  // a folder where the file should be
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("firstlaunchkey", 9), 9);
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(store.setInt("firstlaunchkey", 1));
    EXPECT_TRUE(store.flushAndWait());
    EXPECT_EQ(KeyValueStore(path).getInt("firstlaunchkey"), 1);
    EXPECT_TRUE(std::filesystem::is_directory(path + ".damaged"));
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(KeyValueStoreTest, WriteThatCannotLandSaysSoAndKeepsTheValueForThisRun) {
    KeyValueStore store(temp.file("no/such/folder/UserDefault.json"));
    EXPECT_TRUE(store.setBool("KEYISRATESHOWN", true));
    EXPECT_FALSE(store.flushAndWait());
    EXPECT_TRUE(store.getBool("KEYISRATESHOWN"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("cannot write"), std::string::npos);
    EXPECT_FALSE(store.flush()) << "the last write failed";
    EXPECT_FALSE(store.waitForWrites());
    std::filesystem::create_directories(temp.file("no/such/folder"));
    EXPECT_TRUE(store.flushAndWait()) << "nothing changed since, yet the failed write is made again";
    EXPECT_TRUE(KeyValueStore(store.getFilePath()).getBool("KEYISRATESHOWN"));
}

// Lets a write reach only `bytes` bytes of any file, as a full disk would.
class FileSizeLimit {
public:
    // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignoring it first
    // makes the write return an error instead. Only the soft limit is lowered, so it can be raised
    // again without special rights.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, so there is no moment when a low limit could
    // end the process. Both apply to the whole process, so an object of this class should live
    // only as long as the write it is meant to stop.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST_F(KeyValueStoreTest, WriteCutShortNeverReplacesTheRealFile) {
    KeyValueStore store(path);
    store.setInt("firstlaunchkey", 1);
    store.flushAndWait();
    const std::string before = temp.read("UserDefault.json");
    {
        FileSizeLimit limit(4096);
        store.setString("friends", std::string(100000, 'f'));
        EXPECT_FALSE(store.flushAndWait());
    }
    EXPECT_EQ(temp.read("UserDefault.json"), before);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(KeyValueStore(path).getInt("firstlaunchkey"), 1);

    EXPECT_TRUE(store.flushAndWait()) << "the value kept in memory is written once the disk has room";
    KeyValueStore restarted(path);
    EXPECT_EQ(restarted.getString("friends").size(), 100000u);
    EXPECT_EQ(restarted.getInt("firstlaunchkey"), 1);
}

TEST_F(KeyValueStoreTest, LeftoverTemporaryFileFromACrashIsIgnoredAndReplaced) {
    KeyValueStore(path).setInt("firstlaunchkey", 1);
    temp.write("UserDefault.json.tmp", "{\"firstlaunchkey\": 2, \"half");
    KeyValueStore store(path);
    EXPECT_EQ(store.getInt("firstlaunchkey"), 1);
    EXPECT_TRUE(store.setInt("extratimelife", 0));
    EXPECT_TRUE(store.flushAndWait());
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(KeyValueStoreTest, SharedStoreLivesInTheWritablePathUntilPointedElsewhere) {
    FileUtils* files = FileUtils::getInstance();
    // The writable path belongs to the whole process, so it is remembered here and put back at the
    // end, before the temporary folder goes away.
    const std::string savedWritable = files->getWritablePath();
    files->setWritablePath(temp.path());
    EXPECT_EQ(KeyValueStore::defaultFilePath(), temp.file("UserDefault.json"));
    EXPECT_EQ(KeyValueStore().getFilePath(), temp.file("UserDefault.json"));

    KeyValueStore* shared = KeyValueStore::getInstance();
    const std::string other = temp.file("other.json");
    // Fills the other file through a store that lives only for this line.
    KeyValueStore(other).setInt("firstlaunchkey", 5);
    shared->setFilePath(other);
    EXPECT_EQ(shared->getInt("firstlaunchkey"), 5);
    // Clearing the path returns the store to the default file.
    shared->setFilePath("");
    EXPECT_EQ(shared->getFilePath(), temp.file("UserDefault.json"));
    // Nothing from other.json is carried along, and the default file has not been written in this
    // folder.
    EXPECT_FALSE(shared->hasKey("firstlaunchkey"));
    files->setWritablePath(savedWritable);
}

}  // namespace
