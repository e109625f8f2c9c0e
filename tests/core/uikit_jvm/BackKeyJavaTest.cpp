/*
 * Checks what the Android back key leads to, from the key press to the calls on the Java side. The
 * fixture puts a screen into the running scene and registers a KeyPadDelegate; answer() then
 * injects the key, lets the question appear and taps Yes or No. The outcome is read in three
 * places: the bridge call log, the flags on the Java Device class and the stored kill flag. The
 * Java side must be ready before the profile and the screen are created.
 */
#include <gtest/gtest.h>
#include <jni.h>

#include <string>
#include <vector>

#include "JavaVmFixture.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/KeyPadDelegate.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/scene/Director.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/input/KeypadDispatcher.h"
#include "support/EngineFixture.h"
#include "support/TouchDriver.h"

using testing_support::TouchDriver;

namespace {

constexpr const char* kDevice = "org/gameengine/standin/Device";
constexpr const char* kKillKey = "shouldKillAndroidApp";
// Tap positions for the two buttons, in the coordinates of the design size that SetUp gives the
// engine. Both lie at the same height, with No on the left, so a change to the alert's layout has
// to be followed here.
const engine::Vec2 kNoButton(220, 375);
const engine::Vec2 kYesButton(415, 375);

// The back key's question on the headless engine, with the Java side's stand-ins behind
// the bridge.
class BackKeyJavaTest : public testing_support::JavaVmTest {
protected:
    void SetUp() override {
        JavaVmTest::SetUp();
        testing_support::resetEngineAtDesignSize();
        environment_.setUp();
        UserInfo::sharedInfo();  // its start-up reads the app version from the Java side
        screen_ = uikit_testing::addScreenToRunningScene();
        engine::Director::getInstance()->getKeypadDispatcher()->addDelegate(KeyPadDelegate::create());
    }

    void TearDown() override {
        // The scene and the keypad delegate go first, while the environment and the VM they were
        // built on still exist.
        engine::Director::getInstance()->reset();
        environment_.tearDown();
        JavaVmTest::TearDown();
    }

    // Back, the question's entry, then a tap on one of its buttons.
    void answer(engine::Vec2 button) {
        engine::injectBackKey();
        // Runs 150 passes of 0.01 seconds, about 1.5 seconds of engine time, so that the alert has
        // finished its entry before it is tapped.
        for (int i = 0; i < 150; ++i) engine::Director::getInstance()->mainLoop(0.01f);
        // A failure here leaves only this helper, not the test that called it, so the caller's own
        // checks still run.
        ASSERT_NE(screen_->getChildByTag(KeyPadDelegate::kTagBackKeyAlert), nullptr);
        // Cleared just before the tap, so the log holds only what the button itself causes.
        callStaticVoid("org/gameengine/standin/CallLog", "clear", "()V");
        TouchDriver::tap(button);
        EXPECT_EQ(screen_->getChildByTag(KeyPadDelegate::kTagBackKeyAlert), nullptr);
    }

    bool deviceFlag(const char* name) { return callStaticBoolean(kDevice, name, "()Z"); }

    engine::Layer* screen_ = nullptr;

private:
    uikit_testing::UiKitEnvironment environment_;
};

TEST_F(BackKeyJavaTest, YesQuitsOnlyTheFirstTimeAndNeverDuringALogin) {
    struct Case {
        const char* name;
        int stored;  // -1: never stored
        bool loggingIn;
        std::vector<std::string> calls;
        int storedAfter;
    };
    // Quitting needs a flag that is unset or 0 and no login under way, and it sets the flag to 1.
    // During a login the app goes to the background and the flag stays 0. With flag 1 it goes to
    // the background without asking about a login.
    const Case cases[] = {
        {"first time, no login", -1, false, {"AndroidBridge.isFacebookLoggingIn()", "AndroidBridge.quitApp()"}, 1},
        {"flag 0, no login", 0, false, {"AndroidBridge.isFacebookLoggingIn()", "AndroidBridge.quitApp()"}, 1},
        {"flag 0, login under way",
         0,
         true,
         {"AndroidBridge.isFacebookLoggingIn()", "AndroidBridge.appToBackground()"},
         0},
        {"flag 1", 1, false, {"AndroidBridge.appToBackground()"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the quit and background requests of the case before, which would otherwise still
        // read as true below.
        callStaticVoid(kDevice, "reset", "()V");
        callStaticVoid(kDevice, "setLoggingIn", "(Z)V", c.loggingIn ? JNI_TRUE : JNI_FALSE);
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        // The key is removed first so that a case with -1 really starts with nothing stored,
        // whatever the previous case wrote.
        store->removeKey(kKillKey);
        if (c.stored >= 0) store->setInt(kKillKey, c.stored);

        answer(kYesButton);
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(store->getInt(kKillKey, -1), c.storedAfter);
        // The last call tells the two outcomes apart: exactly one of quitting and going to the
        // background must be requested.
        bool quits = c.calls.back() == "AndroidBridge.quitApp()";
        EXPECT_EQ(deviceFlag("isQuitRequested"), quits);
        EXPECT_EQ(deviceFlag("isBackgroundRequested"), !quits);
    }
}

TEST_F(BackKeyJavaTest, NoCallsNothingOnTheJavaSide) {
    answer(kNoButton);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(deviceFlag("isQuitRequested"));
    EXPECT_FALSE(deviceFlag("isBackgroundRequested"));
}

}  // namespace
