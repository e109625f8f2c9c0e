#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/pictures/Image.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/PictureFixture.h"

using namespace engine;

namespace {

// A target that notes every report it gets, and its own end.
class Receiver : public Node {
public:
    // Both pointers are borrowed: the report list and the flag must outlive the receiver. gone may
    // be null when a test doesn't care about the end.
    Receiver(std::vector<std::string>* reports, std::string name, bool* gone)
        : reports_(reports), name_(std::move(name)), gone_(gone) {}
    ~Receiver() override {
        if (gone_) *gone_ = true;
    }
    void loaded(Texture2D* texture) { reports_->push_back(name_ + " " + texture->getName()); }
    // Takes the base type to show that a target method with a Ref parameter is accepted too. The
    // downcast holds because the cache reports textures.
    void loadedAsRef(Ref* texture) { reports_->push_back(name_ + " ref " + static_cast<Texture2D*>(texture)->getName()); }

private:
    std::vector<std::string>* reports_;
    std::string name_;
    bool* gone_;
};

class TextureCacheTest : public testing_support::PictureFixture {
protected:
    TextureCache* cache() { return TextureCache::getInstance(); }

    // A receiver that only the caller holds (not autoreleased), so a test decides when it goes.
    Receiver* receiver(const std::string& name, bool* gone = nullptr) { return new Receiver(&reports, name, gone); }

    // Lets the worker finish, then runs the pass that delivers its reports.
    void deliver() {
        // The wait has to come first. A step taken while the worker is still decoding could find
        // nothing to deliver, and the test would depend on timing.
        cache()->waitForAsync();
        step();
    }

    // Receivers write into this list through a raw pointer, in the order in which their reports
    // arrive.
    std::vector<std::string> reports;
};

TEST_F(TextureCacheTest, APictureIsLoadedOnceAndSharedByPath) {
    std::string path = pngFile("a.png", 12, 7);
    Texture2D* first = cache()->addImage(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache()->addImage(path), first);
    EXPECT_EQ(cache()->textureForKey(path), first);
    EXPECT_EQ(cache()->textureCount(), 1u);
    EXPECT_EQ(first->getContentSize(), Size(12, 7));
    EXPECT_EQ(first->getName(), path);
}

TEST_F(TextureCacheTest, AMissingPictureGivesNullAndOneLogLine) {
    EXPECT_EQ(cache()->addImage(dir.file("missing.png")), nullptr);
    // An empty path counts as a failed load like a missing file, with a log line of its own.
    EXPECT_EQ(cache()->addImage(""), nullptr);
    EXPECT_EQ(logLines().size(), 2u);
    EXPECT_EQ(cache()->textureCount(), 0u);
}

TEST_F(TextureCacheTest, TexturesCanBeRemovedOneByOneAllOrWhenUnused) {
    std::string a = pngFile("a.png", 1, 1), b = pngFile("b.png", 1, 1), c = pngFile("c.png", 1, 1);
    RefPtr<Texture2D> kept = cache()->addImage(a);
    cache()->addImage(b);
    cache()->addImage(c);
    cache()->removeTextureForKey(c);
    EXPECT_EQ(cache()->textureForKey(c), nullptr);
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->textureForKey(a), kept.get());  // still held here
    EXPECT_EQ(cache()->textureForKey(b), nullptr);
    cache()->removeTexture(kept.get());
    EXPECT_EQ(cache()->textureCount(), 0u);
    // The test's own reference is the last one, so removing the texture made the cache release it
    // without destroying it.
    EXPECT_EQ(kept->referenceCount(), 1u);
    cache()->addImage(b);
    cache()->removeAllTextures();
    EXPECT_EQ(cache()->textureCount(), 0u);
}

// Only the renderer reads a texture's pixels, so the cache keeps none: the file gives them
// back, however the picture was loaded.
TEST_F(TextureCacheTest, ACachedTextureKeepsNoPixelsAndItsFileGivesThemBack) {
    // Sizes and colours differ between the two files, so pixels read from the wrong one can't
    // match.
    std::string sync = pngFile("sync.png", 3, 2, {10, 20, 30, 255});
    std::string async = pngFile("async.png", 2, 4, {40, 50, 60, 128});
    cache()->addImage(sync);
    // A request may name neither target nor callback; it then only fills the cache.
    cache()->addImageAsync(async, nullptr, nullptr);
    deliver();
    for (const auto& [path, size] : std::vector<std::pair<std::string, Size>>{{sync, {3, 2}}, {async, {2, 4}}}) {
        SCOPED_TRACE(path);
        Texture2D* texture = cache()->textureForKey(path);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->getContentSize(), size);
        EXPECT_EQ(texture->getPictureFile(), path);
        // The file is decoded a second time, independently of the cache, to have something to
        // compare the texture's pixels with.
        Image decoded;
        ASSERT_TRUE(decoded.initWithImageFile(path));
        std::shared_ptr<const Texture2D::Pixels> pixels = texture->loadPixels();
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(*pixels, decoded.getData());
    }
}

TEST_F(TextureCacheTest, AFileThatNoLongerDecodesToItsTexturesSizeGivesNoPixels) {
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> change;
    };
    const std::vector<Case> cases = {
        {"removed", [](const std::string& path) { std::remove(path.c_str()); }},
        {"resized", [this](const std::string&) { pngFile("p.png", 5, 5); }},
        {"broken", [this](const std::string&) { dir.writeText("p.png", "not a picture"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same path, so without this addImage would return the texture of the
        // case before instead of loading the fresh file.
        cache()->removeAllTextures();
        std::string path = pngFile("p.png", 4, 4);
        Texture2D* texture = cache()->addImage(path);
        ASSERT_NE(texture, nullptr);
        c.change(path);
        // Whatever the setup logged is dropped, so the one line counted below comes from
        // loadPixels.
        clearLog();
        EXPECT_EQ(texture->loadPixels(), nullptr);
        EXPECT_EQ(logLines().size(), 1u);
        EXPECT_EQ(texture->getContentSize(), Size(4, 4));  // what the screens laid out stays
    }
}

// The size comes from the file's header: pixels damaged behind a sound header are found
// only when the renderer decodes them, and then nothing is drawn.
TEST_F(TextureCacheTest, APictureWithASoundHeaderIsCachedAtItsSizeAndItsDamagedPixelsDrawNothing) {
    std::string path = pngFile("cut.png", 6, 3);
    std::filesystem::resize_file(path, 40);
    Texture2D* texture = cache()->addImage(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), Size(6, 3));
    EXPECT_TRUE(logLines().empty());
    EXPECT_EQ(texture->loadPixels(), nullptr);
    EXPECT_EQ(logLines().size(), 1u);
}

// The loading screen fills the cache for the games of the whole run, which skip it after the
// first: a scene change must not empty it, even of pictures no node holds yet.
TEST_F(TextureCacheTest, APreloadedPictureNobodyHoldsStaysCachedAcrossSceneChanges) {
    runScene();
    std::string preloaded = pngFile("preloaded.png", 2, 2);
    // The running scene is the target here, and the loop below replaces it, so the texture must
    // not depend on the scene that asked for it.
    cache()->addImageAsync(preloaded, director()->getRunningScene(), nullptr);
    deliver();
    Texture2D* texture = cache()->textureForKey(preloaded);
    ASSERT_NE(texture, nullptr);
    // One reference, the cache's own: by the measure of removeUnusedTextures this texture is
    // unused, yet it must survive.
    EXPECT_EQ(texture->referenceCount(), 1u);
    for (int i = 0; i < 2; ++i) {
        director()->replaceScene(Scene::create());
        step();
    }
    EXPECT_EQ(cache()->textureForKey(preloaded), texture);
    EXPECT_EQ(cache()->addImage(preloaded), texture);
}

TEST_F(TextureCacheTest, AsyncReportsComeInALaterPassInRequestOrder) {
    std::string a = pngFile("a.png", 4, 4), b = pngFile("b.png", 5, 5);
    Receiver* r = receiver("r");
    cache()->addImageAsync(a, r, &Receiver::loaded);
    cache()->addImageAsync(b, r, &Receiver::loaded);
    // Requests stay pending until their report is delivered, not just until they are decoded.
    EXPECT_EQ(cache()->pendingAsyncCount(), 2u);
    cache()->waitForAsync();
    EXPECT_TRUE(reports.empty());  // decoded, but only a pass of the main loop reports
    step();
    EXPECT_EQ(reports, (std::vector<std::string>{"r " + a, "r " + b}));
    EXPECT_EQ(cache()->pendingAsyncCount(), 0u);
    ASSERT_NE(cache()->textureForKey(b), nullptr);
    EXPECT_EQ(cache()->textureForKey(b)->getContentSize(), Size(5, 5));
    EXPECT_EQ(r->referenceCount(), 1u);  // the cache let go of it
    r->release();
}

TEST_F(TextureCacheTest, APictureAlreadyHeldIsReportedAtOnceDuringTheRequest) {
    std::string a = pngFile("a.png", 3, 3);
    cache()->addImage(a);
    Receiver* r = receiver("r");
    cache()->addImageAsync(a, r, &Receiver::loadedAsRef);
    // There is no deliver() before this check: the report has already come from inside
    // addImageAsync, and nothing was queued.
    EXPECT_EQ(reports, (std::vector<std::string>{"r ref " + a}));
    EXPECT_EQ(cache()->pendingAsyncCount(), 0u);
    EXPECT_EQ(r->referenceCount(), 1u);
    r->release();
}

TEST_F(TextureCacheTest, TwoRequestsForOnePictureShareOneTexture) {
    std::string a = pngFile("a.png", 3, 3);
    std::vector<Texture2D*> seen;
    cache()->addImageAsync(a, nullptr, [&seen](Texture2D* t) { seen.push_back(t); });
    cache()->addImageAsync(a, nullptr, [&seen](Texture2D* t) { seen.push_back(t); });
    deliver();
    ASSERT_EQ(seen.size(), 2u);
    // The second request must not put a new texture in place of the one the first callback
    // received.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(cache()->textureCount(), 1u);
}

TEST_F(TextureCacheTest, APictureThatCannotLoadIsNeverReportedAndItsTargetIsLetGo) {
    bool gone = false;
    Receiver* r = receiver("r", &gone);
    std::string broken = dir.writeText("broken.png", "not a picture");
    // The two loads fail in different ways, one in decoding and one in finding the file, and each
    // holds the same target until it is settled.
    cache()->addImageAsync(broken, r, &Receiver::loaded);
    cache()->addImageAsync(dir.file("missing.png"), r, &Receiver::loaded);
    r->release();
    EXPECT_FALSE(gone);  // the cache holds it while the loads run
    deliver();
    // Further passes give a late report the chance to show up before the list is checked.
    step(3);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(gone);
    EXPECT_EQ(cache()->pendingAsyncCount(), 0u);
    EXPECT_FALSE(logLines().empty());
}

TEST_F(TextureCacheTest, ATargetLetGoByEveryoneElseStillGetsItsReport) {
    std::string a = pngFile("a.png", 2, 2);
    bool gone = false;
    Receiver* r = receiver("late", &gone);
    cache()->addImageAsync(a, r, &Receiver::loaded);
    r->release();  // the screen is gone; only the cache holds the target now
    EXPECT_FALSE(gone);
    deliver();
    EXPECT_EQ(reports, (std::vector<std::string>{"late " + a}));
    EXPECT_TRUE(gone);  // freed right after its report, never before
}

TEST_F(TextureCacheTest, AReportMayAskForMorePictures) {
    std::string a = pngFile("a.png", 2, 2), b = pngFile("b.png", 2, 2);
    std::vector<std::string> order;
    cache()->addImageAsync(a, nullptr, [&](Texture2D*) {
        order.push_back("a");
        // The texture of a is already cached when its report runs, so this nested request is
        // answered on the spot and "a again" lands before "a done". The request for b goes to the
        // worker and needs the second deliver().
        cache()->addImageAsync(a, nullptr, [&](Texture2D*) { order.push_back("a again"); });
        cache()->addImageAsync(b, nullptr, [&](Texture2D*) { order.push_back("b"); });
        order.push_back("a done");
    });
    deliver();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "a again", "a done"}));
    deliver();
    EXPECT_EQ(order.back(), "b");
}

TEST_F(TextureCacheTest, ResetDropsWaitingTargetsUnreported) {
    std::string a = pngFile("a.png", 2, 2);
    bool gone = false;
    Receiver* r = receiver("r", &gone);
    cache()->addImageAsync(a, r, &Receiver::loaded);
    r->release();
    // The load may still be running at this point; reset must let go of the target without waiting
    // for a pass of the main loop.
    cache()->reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(cache()->textureCount(), 0u);
    // Steps after the reset would deliver a report that had survived it.
    step(2);
    EXPECT_TRUE(reports.empty());
}

// A load left running by one test (or one run of the host) must not report into the next.
TEST_F(TextureCacheTest, ADirectorResetLetsWaitingTargetsGoUnreported) {
    std::string a = pngFile("a.png", 2, 2), b = pngFile("b.png", 2, 2);
    bool gone = false;
    Receiver* r = receiver("old", &gone);
    cache()->addImageAsync(a, r, &Receiver::loaded);
    r->release();
    director()->reset();
    EXPECT_TRUE(gone);
    EXPECT_EQ(cache()->textureCount(), 0u);
    // The cache must keep working after the reset, and the report of the old request must not mix
    // with the new one.
    cache()->addImageAsync(b, nullptr, [this](Texture2D*) { reports.push_back("new"); });
    deliver();
    EXPECT_EQ(reports, (std::vector<std::string>{"new"}));
}

TEST_F(TextureCacheTest, ASyncLoadDuringAnAsyncOneKeepsOneTexture) {
    std::string a = pngFile("a.png", 2, 2);
    Texture2D* reported = nullptr;
    cache()->addImageAsync(a, nullptr, [&](Texture2D* t) { reported = t; });
    // The worker may or may not have finished a by now. In either order the callback must get the
    // texture returned here, never a second one.
    Texture2D* now = cache()->addImage(a);
    deliver();
    EXPECT_EQ(reported, now);
    EXPECT_EQ(cache()->textureCount(), 1u);
}

}  // namespace
