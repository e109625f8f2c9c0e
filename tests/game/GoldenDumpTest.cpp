#include "support/GoldenDump.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace {

using testing_support::GoldenDump;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The switch is this test's to set: the run may come with it set (the rewrite of every
// golden), so each case starts without it and leaves it as it found it.
class GoldenDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv(GoldenDump::kUpdateSwitch)) outerSwitch_ = value;
        unsetenv(GoldenDump::kUpdateSwitch);
    }
    void TearDown() override {
        if (outerSwitch_) {
            setenv(GoldenDump::kUpdateSwitch, outerSwitch_->c_str(), 1);
        } else {
            unsetenv(GoldenDump::kUpdateSwitch);
        }
    }
    testing_support::TempFolder folder;

private:
    std::optional<std::string> outerSwitch_;
};

TEST_F(GoldenDumpTest, DiffShowsTheChangedLinesWithTheirContextInHunks) {
    const std::vector<std::string> golden = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    std::vector<std::string> now = golden;
    now[1] = "B";
    now.insert(now.begin() + 9, "new");
    EXPECT_EQ(GoldenDump::diff(golden, now),
              "@@ line 1\n  a\n- b\n+ B\n  c\n  d\n"
              "@@ line 8\n  h\n  i\n+ new\n  j\n");
    EXPECT_EQ(GoldenDump::diff(golden, golden), "");
}

TEST_F(GoldenDumpTest, MissingOrDifferentGoldenFailsAndTheSwitchRewritesIt) {
    const std::string golden = folder.file("golden/screen.txt");
    const ::testing::AssertionResult missing = GoldenDump::matchesFile("Node z=0\n", golden);
    EXPECT_FALSE(missing);
    EXPECT_NE(std::string(missing.message()).find("UPDATE_GOLDEN=1"), std::string::npos) << missing.message();

    setenv(GoldenDump::kUpdateSwitch, "1", 1);
    EXPECT_TRUE(GoldenDump::matchesFile("Node z=0\n  Sprite z=1\n", golden));
    EXPECT_EQ(readFile(golden), "Node z=0\n  Sprite z=1\n");

    setenv(GoldenDump::kUpdateSwitch, "0", 1);  // only 1 rewrites
    EXPECT_TRUE(GoldenDump::matchesFile("Node z=0\n  Sprite z=1\n", golden));
    const ::testing::AssertionResult changed = GoldenDump::matchesFile("Node z=0\n  Sprite z=2\n", golden);
    EXPECT_FALSE(changed);
    EXPECT_NE(std::string(changed.message()).find("-   Sprite z=1\n+   Sprite z=2\n"), std::string::npos)
        << changed.message();
    EXPECT_EQ(readFile(golden), "Node z=0\n  Sprite z=1\n");
}

}  // namespace
