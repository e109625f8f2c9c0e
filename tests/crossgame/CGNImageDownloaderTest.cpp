#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "CrossGameRecorder.h"
#include "CrossGameServer.h"
#include "crossgame/CGNImageDownloader.h"
#include "support/EngineFixture.h"

using crossgame_testing::CrossGameRecorder;
using crossgame_testing::CrossGameServer;

namespace {

class CGNImageDownloaderTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        std::string why;
        ASSERT_TRUE(CrossGameServer::setUp(why)) << why;
    }
    void TearDown() override {
        CrossGameServer::tearDown();
        EngineFixture::TearDown();
    }

    std::string pictureURL(const char* name) const {
        return CrossGameServer::server().baseURL() + "/pictures/" + name;
    }

    // Starts a download and returns at once, before the main loop has been pumped. The test keeps
    // no pointer to the downloader, so results are seen only through recorder_.
    void download(const std::string& url) {
        CGNImageDownloader* downloader = CGNImageDownloader::create(url.c_str());
        downloader->setDelegate(&recorder_);
        downloader->startDownload();
    }

    CrossGameRecorder recorder_;
};

TEST_F(CGNImageDownloaderTest, PicturesArriveAndEverythingElseFails) {
    struct Case {
        const char* picture;
        const char* operation;
        int width;
    };
    const std::vector<Case> cases = {
        {"small.png", "imageDidFinish", 16},        {"small.jpg", "imageDidFinish", 16},
        {"missing.png", "imageDidFail", 0},         {"not-a-picture.png", "imageDidFail", 0},
        {"corrupt.png", "imageDidFail", 0},         {"truncated.jpg", "imageDidFail", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // Cleared per case so that exactly one call must follow each download; a second callback
        // for the same picture would fail the size check.
        recorder_.calls.clear();
        download(pictureURL(c.picture));
        ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
        ASSERT_EQ(recorder_.calls.size(), 1u);
        EXPECT_EQ(recorder_.calls[0].operation, c.operation);
        EXPECT_EQ(recorder_.calls[0].textureWidth, c.width);
        EXPECT_EQ(recorder_.calls[0].url, pictureURL(c.picture));
    }
    // The recorder was last cleared at the start of the final case, so the call for truncated.jpg
    // is still at index 0 and this failure must come in at index 1.
    download("not a url");
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls[1].operation, "imageDidFail");
}

TEST_F(CGNImageDownloaderTest, KeepsItsOwnCopyOfTheURL) {
    std::string url = pictureURL("small.png");
    std::vector<char> buffer(url.begin(), url.end());
    buffer.push_back('\0');
    CGNImageDownloader* downloader = CGNImageDownloader::create(buffer.data());
    // Overwrites everything but the terminator, so the buffer stays a valid string of z's. A
    // downloader that had kept the pointer would ask for that string instead, and the log check
    // below would find no request.
    std::memset(buffer.data(), 'z', buffer.size() - 1);
    downloader->setDelegate(&recorder_);
    downloader->startDownload();
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    ASSERT_EQ(recorder_.calls.size(), 1u);
    EXPECT_EQ(recorder_.calls[0].operation, "imageDidFinish");
    EXPECT_EQ(CrossGameServer::server().log("/pictures/small.png").size(), 1u);
}

TEST_F(CGNImageDownloaderTest, TwoDownloadsOfOneURLBothDeliver) {
    download(pictureURL("small.png"));
    download(pictureURL("small.png"));
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    ASSERT_EQ(recorder_.calls.size(), 2u);
    EXPECT_EQ(recorder_.calls[1].operation, "imageDidFinish");
    ASSERT_EQ(recorder_.textures.size(), 2u);
    // The recorder holds a reference to both textures, so the first cannot be freed and its
    // address reused; different pointers really mean two objects.
    EXPECT_NE(recorder_.textures[0].get(), recorder_.textures[1].get());
}

TEST_F(CGNImageDownloaderTest, DetachedDownloadTellsNobody) {
    CGNImageDownloader* downloader = CGNImageDownloader::create(pictureURL("small.png").c_str());
    downloader->setDelegate(&recorder_);
    downloader->startDownload();
    // Removed after the start but before the main loop is pumped, so the transfer still runs to
    // its end with no delegate to tell.
    downloader->setDelegate(nullptr);
    ASSERT_TRUE(CrossGameServer::pumpUntilIdle());
    EXPECT_TRUE(recorder_.calls.empty());
}

}  // namespace
