/*
 * Checks how file names are resolved through an ordered list of search paths, and how whole files
 * are read or fail to be read, using real files in a temporary folder. The object under test is a
 * single shared instance, so each test starts with an empty search list and the earlier settings
 * are put back afterwards. The last test reads on a second thread while the list is being changed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/FileUtils.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Saved before the list is emptied, or TearDown would restore an empty one. The writable
        // path is saved but not cleared.
        savedSearchPaths = files->getSearchPaths();
        savedWritablePath = files->getWritablePath();
        files->setSearchPaths({});
    }
    void TearDown() override {
        files->setSearchPaths(savedSearchPaths);
        files->setWritablePath(savedWritablePath);
    }

    FileUtils* files = FileUtils::getInstance();
    testing_support::TempFolder temp;
    std::vector<std::string> savedSearchPaths;
    std::string savedWritablePath;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    temp.write("high/strings.txt", "high");
    temp.write("low/strings.txt", "low");
    temp.write("low/only-low.txt", "low only");
    // A folder with the wanted name sits in the first search path. The lookup must pass over it
    // and go on to the file in the second.
    std::filesystem::create_directories(temp.file("high/folder.txt"));
    temp.write("low/folder.txt", "a file at last");
    files->addSearchPath(temp.file("high"));
    // One path is added with a trailing slash and the other without; the results below contain
    // exactly one slash either way.
    files->addSearchPath(temp.file("low") + "/");

    EXPECT_EQ(files->fullPathForFilename("strings.txt"), temp.file("high/strings.txt"));
    EXPECT_EQ(files->fullPathForFilename("only-low.txt"), temp.file("low/only-low.txt"));
    EXPECT_EQ(files->fullPathForFilename("folder.txt"), temp.file("low/folder.txt")) << "a folder is no file";
    EXPECT_EQ(files->fullPathForFilename("missing.txt"), "");
    EXPECT_EQ(files->fullPathForFilename(""), "");

    // Written without the slash this time, and still recognised as the same folder, so the count
    // stays at 2.
    files->addSearchPath(temp.file("low"), true);  // already there: stays where it is
    EXPECT_EQ(files->getSearchPaths().size(), 2u);
    // Reversing the order changes the answer for a name already looked up, so an earlier result
    // must not be reused after the list changes.
    files->setSearchPaths({temp.file("low"), temp.file("high")});
    EXPECT_EQ(files->getStringFromFile("strings.txt"), "low");
}

TEST_F(FileUtilsTest, AbsoluteNamesStandForThemselvesAndNoSearchPathFindsNothingRelative) {
    std::string full = temp.write("a.txt", "x");
    EXPECT_TRUE(files->isFileExist(full));
    EXPECT_FALSE(files->isFileExist(temp.file("b.txt")));
    // The file exists in the temporary folder, but with no search path its bare name leads
    // nowhere.
    EXPECT_FALSE(files->isFileExist("a.txt"));
}

TEST_F(FileUtilsTest, ReadsTheWholeFileByteForByte) {
    // The explicit length of 16 is needed because the text contains zero bytes. The line-ending
    // bytes would reveal any text-mode translation.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    temp.write("pic.png", bytes);
    temp.write("empty.txt", "");
    std::string big(100000, 'z');
    temp.write("big.txt", big);
    files->addSearchPath(temp.path());

    std::vector<unsigned char> data;
    EXPECT_TRUE(files->getDataFromFile("pic.png", data));
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    // data still holds the 16 bytes of the picture. Reading an empty file counts as success and
    // must clear them.
    EXPECT_TRUE(files->getDataFromFile("empty.txt", data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(files->getStringFromFile("big.txt"), big);
}

TEST_F(FileUtilsTest, FailedReadsGiveNothingAndSayFalse) {
    std::filesystem::create_directories(temp.file("folder"));
    files->addSearchPath(temp.path());
    // Filled beforehand, so that a failed read which leaves old bytes behind is noticed.
    std::vector<unsigned char> data = {1, 2, 3};
    EXPECT_FALSE(files->getDataFromFile("missing.txt", data));
    EXPECT_TRUE(data.empty());
    // On POSIX systems a folder can often be opened for reading and fails only at the read itself,
    // so this takes a different path from a missing file.
    EXPECT_FALSE(files->getDataFromFile(temp.file("folder"), data));
    EXPECT_EQ(files->getStringFromFile("missing.txt"), "");

    if (::geteuid() != 0) {  // the superuser reads anything
        std::string locked = temp.write("locked.txt", "secret");
        ::chmod(locked.c_str(), 0);
        // Filled again, as the failed reads above emptied it.
        data = {1};
        EXPECT_FALSE(files->getDataFromFile("locked.txt", data));
        EXPECT_TRUE(data.empty());
    }
}

// The slash is added so that a file name can be appended directly. An unset path stays empty,
// since a lone slash would mean the root folder.
TEST_F(FileUtilsTest, WritablePathIsAFolderName) {
    files->setWritablePath(temp.path());
    EXPECT_EQ(files->getWritablePath(), temp.path() + "/");
    files->setWritablePath("");
    EXPECT_EQ(files->getWritablePath(), "");
}

TEST_F(FileUtilsTest, LoaderThreadReadsWhileTheMainThreadChangesSearchPaths) {
    temp.write("a/pic.png", "a");
    temp.write("b/pic.png", "b");
    files->setSearchPaths({temp.file("a")});
    std::thread loader([this] {
        for (int i = 0; i < 2000; ++i) {
            std::string text = files->getStringFromFile("pic.png");
            ASSERT_TRUE(text == "a" || text == "b") << text;
        }
    });
    // Each list contains either a or b, so a read always has a file to find: even rounds use b,
    // odd ones a. An empty text in the loader would mean it saw a half-changed list.
    for (int i = 0; i < 2000; ++i) files->setSearchPaths({temp.file(i % 2 ? "a" : "b"), temp.file("c")});
    // The thread uses the fixture, so it must end before TearDown runs.
    loader.join();
}

}  // namespace
