#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JavaVmFixture.h"
#include "LifecycleSandbox.h"
#include "app/GameApplication.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "engine/jni/HostEntryPoints.h"
#include "home/CompanyLogoLayer.h"

namespace {

using testing_support::LifecycleSandbox;
using Calls = std::vector<std::string>;

constexpr const char* kCallLog = "org/gameengine/standin/CallLog";
constexpr const char* kDevice = "org/gameengine/standin/Device";

class LifecycleJvmTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        // The director is a singleton, so scenes and the view left by an earlier test are dropped
        // before this one starts, and again afterwards while the VM is still set up.
        director()->reset();
    }

    void TearDown() override {
        director()->reset();
        JavaVmTest::TearDown();
    }

    static engine::Director* director() { return engine::Director::getInstance(); }

    void clearCalls() { callStaticVoid(kCallLog, "clear", "()V"); }

    void setLoginUnderWay(bool underWay) {
        callStaticVoid(kDevice, "setLoggingIn", "(Z)V", static_cast<jboolean>(underWay ? JNI_TRUE : JNI_FALSE));
    }

    bool quitRequested() { return callStaticBoolean(kDevice, "isQuitRequested", "()Z"); }

    // A launched app whose logo screen is current, with the call log emptied.
    void launch(GameApplication& app) {
        // nativeInit passes on the surface size in a real start. This helper does not go through
        // it, so it sets the size itself before running the app.
        engine::View::getShared()->setFrameSize(LifecycleSandbox::kFrameWidth, LifecycleSandbox::kFrameHeight);
        app.run();
        // run() leaves the logo screen waiting, and the first pass makes it current. That pass
        // also logs the push and billing calls, so the log is cleared only after it.
        director()->mainLoop(0);
        clearCalls();
    }

    LifecycleSandbox sandbox_;
};

// The load hook is what every later Java call relies on: without the VM it hands over,
// the bridge finds no class at all.
TEST_F(LifecycleJvmTest, TheLoadHookHandsTheVmToTheEngineAndAsksForJni14) {
    JavaVM* vm = engine::JniSupport::getJavaVM();
    ASSERT_NE(vm, nullptr);
    // The VM is taken away first, so the later check can pass only if JNI_OnLoad stored it again.
    engine::JniSupport::setJavaVM(nullptr);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
    EXPECT_EQ(engine::JniSupport::getJavaVM(), vm);
    engine::JniSupport::setJavaVM(vm);  // the later tests need it whatever happened here
}

TEST_F(LifecycleJvmTest, TheFirstNativeInitStartsTheAppAndASecondChangesNothing) {
    // An app left over from another test would make the next call look like a second start, so the
    // test stops here if there is one.
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    Java_org_gameengine_host_EngineRenderer_nativeInit(env_, nullptr, 720, 1280);
    auto* app = dynamic_cast<GameApplication*>(engine::Application::getInstance());
    ASSERT_NE(app, nullptr);
    EXPECT_EQ(director()->getView(), engine::View::getShared());
    EXPECT_EQ(director()->getView()->getFrameSize(), engine::Size(720, 1280));
    // The reminder is set after the language, and the profile is made before the install
    // is reported.
    EXPECT_EQ(calls(), (Calls{"AndroidBridge.setLocalPushWithWeeklyCountDownMinute(0, 2)",
                              "AndroidBridge.getAppVersionNumOnly()", "AndroidBridge.publishInstall()"}));

    // The logo screen comes up with the first pass and asks for push and billing.
    director()->mainLoop(0);
    engine::Scene* firstScene = director()->getRunningScene();
    ASSERT_NE(firstScene, nullptr);
    EXPECT_NE(dynamic_cast<CompanyLogoLayer*>(firstScene->getChildren().front()), nullptr);
    Calls afterFirstPass = calls();
    // Only the last two entries are compared, because the three start-up calls checked above are
    // still at the front of the log. The full copy is kept to show later that the second
    // nativeInit adds nothing.
    EXPECT_EQ(Calls(afterFirstPass.end() - 2, afterFirstPass.end()),
              (Calls{"AndroidBridge.registerServerPush()", "AndroidBridge.setUpInAppBilling()"}));

    // The drawing surface is made again, bigger.
    Java_org_gameengine_host_EngineRenderer_nativeInit(env_, nullptr, 1080, 1920);
    EXPECT_EQ(engine::Application::getInstance(), app);
    // The view keeps its 720 by 1280 size although the second call passed 1080 by 1920.
    EXPECT_EQ(director()->getView()->getFrameSize(), engine::Size(720, 1280));
    EXPECT_EQ(calls(), afterFirstPass);
    EXPECT_EQ(director()->getRunningScene(), firstScene);
    // No scene is waiting either, so the next pass will not replace the running one with a second
    // logo screen.
    EXPECT_EQ(director()->getNextScene(), nullptr);

    // The app was created inside nativeInit, so no local object here ends its life and the test
    // deletes it.
    delete app;
}

// One background case: the stored flag and login state before it, then the flag, bridge calls and
// quit state expected after it. A flag of 0 still allows a quit, and 1 means that it has been used
// up.
struct KillCase {
    const char* name;
    int storedFlag;
    bool loginUnderWay;
    int flagAfter;
    Calls calls;
    bool quit;
};

TEST_F(LifecycleJvmTest, TheBackgroundQuitsOnlyWhileTheFlagAllowsAndNoLoginIsUnderWay) {
    // With flag 0 and no login, Java is asked about the login, the flag becomes 1 and the app
    // quits. During a login the flag stays 0, so a later move to the background may still quit.
    // With flag 1 Java is not even asked.
    const KillCase cases[] = {
        {"allowed, no login", 0, false, 1, {"AndroidBridge.isFacebookLoggingIn()", "AndroidBridge.quitApp()"}, true},
        {"allowed, login under way", 0, true, 0, {"AndroidBridge.isFacebookLoggingIn()"}, false},
        {"quit once already", 1, false, 1, {}, false},
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(c.name);
        callStaticVoid(kDevice, "reset", "()V");
        director()->reset();
        // The flag is stored before the app is made, so it is in place however early the app reads
        // it. The app lives inside the loop body and is gone before the next case resets the
        // director.
        LifecycleSandbox::store()->setInt(GameApplication::kShouldKillAndroidAppKey, c.storedFlag);
        GameApplication app;
        launch(app);
        setLoginUnderWay(c.loginUnderWay);

        app.applicationDidEnterBackground();

        EXPECT_EQ(LifecycleSandbox::store()->getInt(GameApplication::kShouldKillAndroidAppKey), c.flagAfter);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(quitRequested(), c.quit);
    }
}

TEST_F(LifecycleJvmTest, TheForegroundSetsTheWeeklyReminderAgain) {
    GameApplication app;
    launch(app);
    app.applicationDidEnterBackground();
    // Drops what the move to the background logged, so the comparison below sees the foreground
    // step alone.
    clearCalls();
    app.applicationWillEnterForeground();
    EXPECT_EQ(calls(), Calls{"AndroidBridge.setLocalPushWithWeeklyCountDownMinute(0, 2)"});
}

}  // namespace
