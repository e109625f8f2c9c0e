/*
 * Drives the engine through the static native methods of its Java renderer class, as a host app
 * would, with the test game library loaded into a desktop Java VM. A test loads the library, calls
 * nativeInit with the window size, then sends frames and events. It reads the outcome back as a
 * scene dump, the call log or a PNG, so what is checked has crossed the border between Java and
 * C++.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "JavaVmFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/jni/HostEntryPoints.h"
#include "engine/jni/JniStrings.h"
#include "engine/pictures/Image.h"
#include "support/TempFolder.h"

using testing_support::JavaVmTest;

namespace {

// Taken from the engine, so that the tests and the library cannot disagree on the class name.
constexpr const char* kRenderer = engine::kRendererClassPath;

// The renderer's natives as the host calls them, each into the test game library.
class RendererTest : public JavaVmTest {
protected:
    std::string dumpScene() {
        return takeString(callStaticObject(kRenderer, "nativeDumpScene", "()Ljava/lang/String;"));
    }
    bool snapshot(const std::string& path) {
        // The test thread does not return to Java, which would free its local references, so the
        // string is released by hand after the call.
        jstring text = engine::toJavaString(env_, path);
        bool written = callStaticBoolean(kRenderer, "nativeSnapshot", "(Ljava/lang/String;)Z", text);
        env_->DeleteLocalRef(text);
        return written;
    }
    // Every frame gets the same step of 1/60 second, so the results do not depend on real time.
    void render(int frames) {
        for (int i = 0; i < frames; ++i) callStaticVoid(kRenderer, "nativeRender", "(F)V", jfloat{1.0f / 60});
    }
};

TEST_F(RendererTest, TheHostDrivesTheLibraryThroughTheRendererNatives) {
    loadTestGame();
    // Before nativeInit there is no scene, and the dump is an empty string.
    EXPECT_EQ(dumpScene(), "");

    // Characters outside ASCII show that the path survives the way through a Java string; it comes
    // back in the status node's dump below.
    jstring assets = engine::toJavaString(env_, "/opt/game/アセット");
    callStaticVoid(kRenderer, "nativeSetAssetsPath", "(Ljava/lang/String;)V", assets);
    env_->DeleteLocalRef(assets);
    callStaticVoid(kRenderer, "nativeInit", "(II)V", jint{640}, jint{960});
    // The game makes these two Java calls while nativeInit runs, before any frame is rendered.
    EXPECT_EQ(calls(), (std::vector<std::string>{"AndroidBridge.setLocalPushWithWeeklyCountDownMinute(0, 2)",
                                                 "AndroidBridge.publishInstall()"}));
    render(1);
    std::string scene = dumpScene();
    EXPECT_NE(scene.find("Scene"), std::string::npos) << scene;
    EXPECT_NE(scene.find("LayerColor tag=1"), std::string::npos) << scene;
    // (320,480) is the middle of the 640 by 960 window.
    EXPECT_NE(scene.find("Node tag=2 z=1 pos=(320,480)"), std::string::npos) << scene;
    EXPECT_NE(scene.find("TestStatus tag=3 z=2"), std::string::npos) << scene;
    EXPECT_NE(scene.find("status=\"launched\" assets=\"/opt/game/アセット\""), std::string::npos) << scene;

    // The status changes within the call itself; no frame is needed before the dump.
    callStaticVoid(kRenderer, "nativeOnPause", "()V");
    EXPECT_NE(dumpScene().find("status=\"background\""), std::string::npos);
    callStaticVoid(kRenderer, "nativeOnResume", "()V");
    EXPECT_NE(dumpScene().find("status=\"foreground\""), std::string::npos);

    // Input and odd steps reach the engine without harm.
    callStaticVoid(kRenderer, "nativeTouchesBegin", "(IFF)V", jint{0}, jfloat{320}, jfloat{480});
    callStaticVoid(kRenderer, "nativeTouchesMoved", "(IFF)V", jint{0}, jfloat{330}, jfloat{490});
    callStaticVoid(kRenderer, "nativeTouchesEnd", "(IFF)V", jint{0}, jfloat{330}, jfloat{490});
    // Cancels touch 1, for which no touch began.
    callStaticVoid(kRenderer, "nativeTouchesCancel", "(IFF)V", jint{1}, jfloat{0}, jfloat{0});
    callStaticVoid(kRenderer, "nativeKeyBack", "()V");
    callStaticVoid(kRenderer, "nativeRender", "(F)V", jfloat{-1});
    // Frames after the negative step must still run and leave the scene in place.
    render(2);
    EXPECT_NE(dumpScene().find("TestStatus tag=3"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RendererTest, ASnapshotIsAPngOfTheRunningSceneAtTheDesignSize) {
    loadTestGame();
    callStaticVoid(kRenderer, "nativeInit", "(II)V", jint{640}, jint{960});
    render(1);
    testing_support::TempFolder folder;
    ASSERT_TRUE(snapshot(folder.file("scene.png")));
    engine::RefPtr<engine::Image> picture(engine::Image::createWithFile(folder.file("scene.png")));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getWidth(), 640);
    EXPECT_EQ(picture->getHeight(), 960);
    // The test game's background layer, (20, 40, 80), fills the window.
    const std::vector<uint8_t>& pixels = picture->getData();
    // Pixels are four bytes, RGBA, in rows of 640. The offsets pick the first pixel, the one in
    // row 480 and column 320 (byte 1230080) and the last (byte 2457596).
    for (std::size_t at : {std::size_t{0}, std::size_t{(480 * 640 + 320) * 4}, pixels.size() - 4})
        EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + static_cast<std::ptrdiff_t>(at),
                                       pixels.begin() + static_cast<std::ptrdiff_t>(at) + 4),
                  (std::vector<uint8_t>{20, 40, 80, 255}));

    // The folder is missing, so nothing can be written: the native must answer false and leave no
    // file behind. A null path must give false as well.
    EXPECT_FALSE(snapshot(folder.file("no/folder/scene.png")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("no/folder/scene.png")));
    EXPECT_FALSE(callStaticBoolean(kRenderer, "nativeSnapshot", "(Ljava/lang/String;)Z", jstring{nullptr}));
}

}  // namespace
