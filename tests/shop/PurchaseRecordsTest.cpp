#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop/PurchaseRecords.h"

namespace {

using namespace std::string_literals;

std::string describe(const PurchaseRecord& r) {
    return std::to_string(r.serial) + "|" + r.userId + "|" + r.pack.userId + "|" + r.pack.purchaseId + "|" +
           std::to_string(r.pack.gem) + "|" + std::to_string(r.pack.gold) + "|" + (r.sent ? "sent" : "unsent") + "|" +
           std::to_string(r.gemTotal) + "|" + std::to_string(r.goldTotal);
}

std::vector<std::string> describe(const std::vector<PurchaseRecord>& records) {
    std::vector<std::string> texts;
    for (const PurchaseRecord& r : records) texts.push_back(describe(r));
    return texts;
}

PurchaseRecord record(long serial, const std::string& userId, const std::string& purchaseId, long gem, long gold,
                      bool sent = false, long gemTotal = 0, long goldTotal = 0) {
    return PurchaseRecord{serial, userId, {userId, purchaseId, gem, gold}, sent, gemTotal, goldTotal};
}

// Any text a user id or a pack id may hold reads back as it was written, and the records
// around it with it.
TEST(PurchaseRecordsTest, AnyTextReadsBackAsWritten) {
    const std::string texts[] = {"10001", "", "a\tb", "a\nb\n", "\t\n\r", "quote \" and \\ backslash",
                                 "nul\0inside"s, "日本語 ✓", "\x01\x1f", "{\"userId\":1}", "[1,2]"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::vector<PurchaseRecord> written = {record(1, "10001", "1", 10, 0),
                                                     record(2, text, text.empty() ? "2" : text, 0, 5000, true, 20, 6000),
                                                     record(3, "10002", "3", 120, 0, true, 140, 1000)};
        EXPECT_EQ(describe(PurchaseRecords::readRecords(PurchaseRecords::writeRecords(written))), describe(written));

        StorePack pack;
        const StorePack started{text, text.empty() ? "2" : text, 55, 0};
        ASSERT_TRUE(PurchaseRecords::readPack(PurchaseRecords::writePack(started), pack));
        EXPECT_EQ(pack.userId, started.userId);
        EXPECT_EQ(pack.purchaseId, started.purchaseId);
        EXPECT_EQ(pack.gem, 55);
        EXPECT_EQ(pack.gold, 0);
    }
    EXPECT_TRUE(PurchaseRecords::readRecords(PurchaseRecords::writeRecords({})).empty());
}

// Records and started packs stored by the earlier version, fields apart by tabs and records
// by line breaks, with the user id written as it was: every record is read.
TEST(PurchaseRecordsTest, TheEarlierFormIsReadWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> read;
    };
    const std::string a = "3\t10001\t2\t55\t0\t1\t75\t1000";
    const std::string b = "4\t10001\t5\t0\t30000\t0\t0\t0";
    const Case cases[] = {
        {"two records", a + "\n" + b, {"3|10001|10001|2|55|0|sent|75|1000", "4|10001|10001|5|0|30000|unsent|0|0"}},
        {"a mixed pack keeps both amounts", "7\t10001\t9\t10\t500\t0\t0\t0", {"7|10001|10001|9|10|500|unsent|0|0"}},
        {"a tab in a user id", "5\tus\ter\t2\t55\t0\t1\t75\t1000\n" + b,
         {"5|us\ter|us\ter|2|55|0|sent|75|1000", "4|10001|10001|5|0|30000|unsent|0|0"}},
        {"line breaks in a user id", "5\tus\ner\n\t2\t55\t0\t1\t75\t1000\n" + b,
         {"5|us\ner\n|us\ner\n|2|55|0|sent|75|1000", "4|10001|10001|5|0|30000|unsent|0|0"}},
        {"an empty user id (bought before any login)", "6\t\t1\t10\t0\t0\t0\t0", {"6|||1|10|0|unsent|0|0"}},
        {"a damaged line between two", a + "\nzz\t1\t2\n" + b,
         {"3|10001|10001|2|55|0|sent|75|1000", "4|10001|10001|5|0|30000|unsent|0|0"}},
        {"a damaged end", a + "\n9\tx", {"3|10001|10001|2|55|0|sent|75|1000"}},
        {"a damaged line with a serial before a whole record", "7\tx\n" + b, {"4|10001|10001|5|0|30000|unsent|0|0"}},
        {"a sent flag of neither 0 nor 1", "1\t2\t3\t4\t5\t2\t7\t8", {}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(PurchaseRecords::readRecords(c.text)), c.read);
    }

    StorePack pack;
    ASSERT_TRUE(PurchaseRecords::readPack("3\t120\t0", pack));
    EXPECT_EQ(pack.purchaseId, "3");
    EXPECT_EQ(pack.gem, 120);
    EXPECT_EQ(pack.userId, "");
    for (const char* bad : {"", "3\t120", "\t1\t2", "3\tmany\t0", "3\t1\t2\t4"}) {
        EXPECT_FALSE(PurchaseRecords::readPack(bad, pack)) << bad;
    }
}

// A damaged JSON text: an entry that cannot be read is skipped, the others are kept.
TEST(PurchaseRecordsTest, DamagedEntriesAreSkippedAlone) {
    const std::string good = R"({"serial":2,"userId":"10001","purchaseId":"1","gem":10,"gold":0,"sent":false,)"
                             R"("gemTotal":0,"goldTotal":0})";
    struct Case {
        const char* name;
        std::string text;
        std::size_t read;
    };
    const Case cases[] = {
        {"a number as text", "[" + good + R"(,{"serial":"3","userId":"1","purchaseId":"1","gem":1,"gold":0,)"
                                         R"("sent":false,"gemTotal":0,"goldTotal":0}])",
         1},
        {"no pack id", "[" + good + R"(,{"serial":3,"userId":"1","purchaseId":"","gem":1,"gold":0,"sent":false,)"
                                   R"("gemTotal":0,"goldTotal":0}])",
         1},
        {"not an object", "[1,null," + good + "]", 1},
        {"cut short", "[" + good + ",{\"serial\":", 0},
        {"not an array", good, 0},
        {"nested without end", std::string(100000, '[') + good, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PurchaseRecords::readRecords(c.text).size(), c.read);
    }
    StorePack pack;
    EXPECT_FALSE(PurchaseRecords::readPack(R"({"purchaseId":"1","gem":1,"gold":0})", pack));
    EXPECT_FALSE(PurchaseRecords::readPack("{", pack));
}

}  // namespace
