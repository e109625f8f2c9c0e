#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingDelegate.h"
#include "StandInServerFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"
#include "server/ImageConnection.h"

using server_testing::LoggedRequest;
using server_testing::RecordingDelegate;

namespace {

// Records outcomes in order of arrival. What a test reads later is copied while the call runs,
// since the download may be gone once the pump returns.
class PictureReceiver : public ImageConnectionDelegate {
public:
    struct Call {
        bool loaded = false;
        // Only for comparing identities afterwards; it may dangle by then and must not be
        // followed.
        ImageConnection* download = nullptr;
        int tag = 0;
        std::string url;
        // Size and reference count stay 0 for a failure, which brings no texture to ask.
        int width = 0;
        int height = 0;
        unsigned textureReferences = 0;
    };
    std::vector<Call> calls;
    bool keepTextures = false;
    std::vector<engine::RefPtr<engine::Texture2D>> kept;

    void imageConnectionDidFail(ImageConnection* download) override { calls.push_back(make(false, download)); }
    void imageConnectionDidFinishLoadingWithTexture(engine::Texture2D* texture, ImageConnection* download) override {
        Call call = make(true, download);
        call.width = texture->getPixelsWide();
        call.height = texture->getPixelsHigh();
        // Read before kept takes its own reference; the other way round a kept texture would count
        // 2 instead of 1.
        call.textureReferences = texture->referenceCount();
        calls.push_back(call);
        if (keepTextures) kept.emplace_back(texture);
    }

private:
    static Call make(bool loaded, ImageConnection* download) {
        Call call;
        call.loaded = loaded;
        call.download = download;
        call.tag = download->getTag();
        call.url = download->getImageURL();
        return call;
    }
};

// Raises a flag in the test when the download is destroyed. The flag must outlive the download,
// because the destructor writes through the pointer without checking it.
class WatchedImageConnection : public ImageConnection {
public:
    static WatchedImageConnection* create(const char* url, bool* destroyed) {
        auto* download = new WatchedImageConnection();
        download->initWithURL(url);
        download->destroyed_ = destroyed;
        download->autorelease();
        return download;
    }
    ~WatchedImageConnection() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

}  // namespace

class ImageConnectionTest : public server_testing::StandInServerFixture {
protected:
    std::string pictureURL(const std::string& name) const { return server().baseURL() + "/pictures/" + name; }

    // The returned pointer is borrowed. Once the autorelease of create has run, the transfer is
    // what keeps the download alive.
    ImageConnection* startDownload(const std::string& url, int tag) {
        ImageConnection* download = ImageConnection::create(url.c_str());
        download->setTag(tag);
        download->setDelegate(&receiver_);
        download->startDownload();
        return download;
    }

    // Waiting for an idle client as well lets surplus calls arrive, so that the exact size checks
    // after it can notice them.
    bool waitForCalls(std::size_t count) {
        return pumpUntil([&] { return receiver_.calls.size() >= count && client()->getPendingCount() == 0; });
    }

    PictureReceiver receiver_;
};

TEST_F(ImageConnectionTest, PicturesDecodeIntoTexturesAndAnythingElseFails) {
    struct Case {
        const char* name;
        bool loaded;
    };
    const std::vector<Case> cases = {
        {"small.png", true},          {"small.jpg", true},          {"small.tif", true},
        {"small-packed.tif", true},   {"avatar-3.png", true},       {"avatar-4.jpg", true},
        {"not-a-picture.png", false}, {"truncated.jpg", false},     {"truncated.tif", false},
        {"corrupt.png", false},       {"corrupt.jpg", false},       {"missing.png", false},
        {"oversized.png", false},
    };
    // The index doubles as the tag. Calls are expected in the order of the starts, so call i
    // belongs to case i and its tag proves it.
    for (std::size_t i = 0; i < cases.size(); ++i) startDownload(pictureURL(cases[i].name), static_cast<int>(i));
    ASSERT_TRUE(waitForCalls(cases.size()));
    ASSERT_EQ(receiver_.calls.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PictureReceiver::Call& call = receiver_.calls[i];
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(call.tag, static_cast<int>(i));
        EXPECT_EQ(call.url, pictureURL(cases[i].name));
        EXPECT_EQ(call.loaded, cases[i].loaded);
        if (cases[i].loaded) {
            EXPECT_EQ(call.width, 16);
            EXPECT_EQ(call.height, 16);
        }
    }
    // Thirteen cases must leave thirteen requests: a picture that does not decode is not fetched a
    // second time.
    std::vector<LoggedRequest> log = server().log();
    ASSERT_EQ(log.size(), cases.size());
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_TRUE(log[0].body.empty());
}

TEST_F(ImageConnectionTest, TheTextureLivesOnOnlyThroughTheReceiversReferences) {
    receiver_.keepTextures = true;
    startDownload(pictureURL("small.png"), 0);
    ASSERT_TRUE(waitForCalls(1));
    // Gives the finished download time to be destroyed and drop its reference; only then can the
    // kept texture be down to 1.
    step(2);
    ASSERT_EQ(receiver_.calls.size(), 1u);
    EXPECT_EQ(receiver_.calls[0].textureReferences, 1u) << "only the download's own reference during the call";
    ASSERT_EQ(receiver_.kept.size(), 1u);
    EXPECT_EQ(receiver_.kept[0]->referenceCount(), 1u) << "only the receiver's reference afterwards";
}

TEST_F(ImageConnectionTest, FailedTransfersOfPicturesFail) {
    ASSERT_TRUE(server().fault("/pictures/small.png", "status"));
    // The count of 2 leaves the fault in place for a second attempt, should the transfer be
    // repeated after the first drop.
    ASSERT_TRUE(server().fault("/pictures/small.jpg", "drop", "", 2));
    // The body is longer than a byte and arrives intact, so the 404 status is what has to make
    // this one fail.
    ASSERT_TRUE(server().fault("/pictures/avatar-1.png", "raw", R"("http_status":404,"body":"not here")"));
    startDownload(pictureURL("small.png"), 0);
    startDownload(pictureURL("small.jpg"), 1);
    startDownload(pictureURL("avatar-1.png"), 2);
    ASSERT_TRUE(waitForCalls(3));
    ASSERT_EQ(receiver_.calls.size(), 3u);
    for (const auto& call : receiver_.calls) EXPECT_FALSE(call.loaded) << call.url;
}

TEST_F(ImageConnectionTest, ADetachedDownloadCallsNobodyAndIsReleasedAfterItsAnswer) {
    bool destroyed = false;
    WatchedImageConnection* download = WatchedImageConnection::create(pictureURL("small.png").c_str(), &destroyed);
    download->setDelegate(&receiver_);
    download->startDownload();
    // Detached after the start, so the transfer is already under way and its answer finds no
    // receiver.
    download->setDelegate(nullptr);
    // Uses up the autorelease of create. That the download survives this shows the transfer holds
    // a reference of its own.
    step(1);
    ASSERT_FALSE(destroyed);
    ASSERT_TRUE(pumpUntil([&] { return client()->getPendingCount() == 0; }));
    step(1);
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(receiver_.calls.empty());
}

TEST_F(ImageConnectionTest, TwoDownloadsOfOneURLBothDeliverUnderThatURL) {
    startDownload(pictureURL("avatar-2.png"), 4);
    startDownload(pictureURL("avatar-2.png"), 5);
    ASSERT_TRUE(waitForCalls(2));
    ASSERT_EQ(receiver_.calls.size(), 2u);
    EXPECT_TRUE(receiver_.calls[0].loaded && receiver_.calls[1].loaded);
    EXPECT_EQ(receiver_.calls[0].url, receiver_.calls[1].url);
    // Both downloads were created before either could finish, so they existed together and their
    // addresses must differ.
    EXPECT_NE(receiver_.calls[0].download, receiver_.calls[1].download);
}

TEST_F(ImageConnectionTest, TheDownloadKeepsItsOwnCopyOfTheURL) {
    std::string url = pictureURL("small.jpg");
    std::vector<char> buffer(url.begin(), url.end());
    buffer.push_back('\0');
    ImageConnection* download = ImageConnection::create(buffer.data());
    // Overwrites the characters in place, terminator included. The size is unchanged, so the
    // storage stays where it was, and a download that had kept the pointer would now see only x.
    buffer.assign(buffer.size(), 'x');
    EXPECT_EQ(std::string(download->getImageURL()), url);
}

TEST_F(ImageConnectionTest, URLsThatCannotBeFetchedFailOnTheNextPassWithoutATransfer) {
    std::string longest = pictureURL("");
    // Pads the URL to exactly the limit. With a limit of 100 and a prefix of 40 characters, 60
    // would be added; the extra "a" below then makes it one too long.
    longest += std::string(ImageConnection::kMaxURLLength - longest.size(), 'a');
    ASSERT_EQ(longest.size(), ImageConnection::kMaxURLLength);
    ImageConnection* tooLong = ImageConnection::create((longest + "a").c_str());
    ImageConnection* missing = ImageConnection::create(nullptr);
    ImageConnection* empty = ImageConnection::create("");
    ASSERT_TRUE(tooLong && missing && empty);
    // No pump has run since the three were created, so their autoreleased pointers are still good
    // here.
    for (ImageConnection* download : {tooLong, missing, empty}) {
        download->setDelegate(&receiver_);
        download->startDownload();
    }
    // Nothing was handed to the client, and the delegate hears of it only on the next pass, so a
    // caller is never called back from inside startDownload.
    EXPECT_EQ(client()->getPendingCount(), 0u);
    EXPECT_TRUE(receiver_.calls.empty()) << "reported during the call";
    step(1);
    ASSERT_EQ(receiver_.calls.size(), 3u);
    for (const auto& call : receiver_.calls) EXPECT_FALSE(call.loaded);

    // The longest URL that fits is fetched (and answered with a 404 here).
    startDownload(longest, 9);
    ASSERT_TRUE(waitForCalls(4));
    // The single entry is the longest URL; the three rejected ones never reached the server.
    EXPECT_EQ(server().log().size(), 1u);
}

// Unlike a JSONManager request, which puts the connection time-out back to 30 on each send, a
// download must leave the client's setting alone.
TEST_F(ImageConnectionTest, ADownloadUsesTheClientsTimeOutsAsTheyStand) {
    client()->setTimeoutForConnect(7);
    startDownload(pictureURL("small.png"), 0);
    EXPECT_EQ(client()->getTimeoutForConnect(), 7);
    ASSERT_TRUE(waitForCalls(1));
}

TEST_F(ImageConnectionTest, EveryFriendsPictureOfARankingDownloads) {
    RecordingDelegate requests;
    ASSERT_TRUE(loginAsGuest(requests));
    ASSERT_TRUE(sendAndWait([](JSONManager* m) { m->getFriendListWithInfo("10001"); }, requests));
    auto* friends = dynamic_cast<engine::Array*>(requests.calls.back().object.get());
    ASSERT_TRUE(friends);
    // Serves as the next tag and as the number of calls to wait for, so friends without an image
    // are left out of both.
    int started = 0;
    for (engine::Ref* record : *friends) {
        const std::string& image = static_cast<engine::Dictionary*>(record)->valueForKey("image");
        if (!image.empty()) startDownload(image, started++);
    }
    ASSERT_GT(started, 0);
    ASSERT_TRUE(waitForCalls(static_cast<std::size_t>(started)));
    for (const auto& call : receiver_.calls) EXPECT_TRUE(call.loaded) << call.url;
}
