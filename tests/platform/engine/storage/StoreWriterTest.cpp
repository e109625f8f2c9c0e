#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/StoreWriter.h"

namespace {

// What the writer asked of the file system, and which files fail to be written.
struct FakeFiles {
    struct Write {
        std::string path;
        bool keepOld;
    };
    static std::vector<Write>& writes() {
        static std::vector<Write> all;
        return all;
    }
    static std::string& failing() {
        static std::string path;
        return path;
    }
    static bool write(const std::string& path, const std::string&, bool keepOld, std::string& error) {
        writes().push_back({path, keepOld});
        if (path != failing()) return true;
        error = "refused";
        return false;
    }
};

// A damaged file whose replacement failed is kept aside by the next write of that same
// file only: a write of another file must not move that one's sound copy away.
TEST(StoreWriterTest, ADamagedCopyOwedAfterAFailedWriteGoesWithItsOwnFileOnly) {
    FakeFiles::writes().clear();
    FakeFiles::failing() = "a.json";
    engine::StoreWriter writer(&FakeFiles::write);
    EXPECT_FALSE(writer.waitFor(writer.hand("a.json", "{}", true)));
    FakeFiles::failing().clear();
    EXPECT_TRUE(writer.waitFor(writer.hand("b.json", "{}", false)));
    EXPECT_TRUE(writer.waitFor(writer.hand("a.json", "{}", false)));
    EXPECT_TRUE(writer.waitFor(writer.hand("a.json", "{}", false)));

    const std::vector<FakeFiles::Write>& writes = FakeFiles::writes();
    ASSERT_EQ(writes.size(), 4u);
    EXPECT_TRUE(writes[0].keepOld);
    EXPECT_EQ(writes[1].path, "b.json");
    EXPECT_FALSE(writes[1].keepOld);
    EXPECT_TRUE(writes[2].keepOld) << "the owed copy goes with a.json's next write";
    EXPECT_FALSE(writes[3].keepOld) << "and only once";
}

}  // namespace
