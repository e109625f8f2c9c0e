#pragma once

#include <string>
#include <vector>

#include "JavaVmFixture.h"
#include "core/UiKitFixture.h"
#include "engine/network/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "server/JSONManager.h"
#include "support/EngineReset.h"

namespace testing_support {

// A screen's posts to the social network as it hands them to the Java stand-ins, with the
// social network's session as the test sets it. The game server's address is one where
// nothing listens: the screen's requests go nowhere, and the links show the address.
class PostsJavaTest : public JavaVmTest {
protected:
    static constexpr const char* kBaseURL = "https://127.0.0.1:9";

    void SetUp() override {
        JavaVmTest::SetUp();
        resetEngineAtDesignSize();
        environment_.setUp();
        JSONManager::setBaseURLForTesting(kBaseURL);
    }
    void TearDown() override {
        engine::Director::getInstance()->reset();
        engine::HttpClient::getInstance()->reset();
        JSONManager::setBaseURLForTesting("");
        environment_.tearDown();
        JavaVmTest::TearDown();
    }

    // A new scene holding only `screen` becomes the running one, and one frame runs.
    static void showAlone(engine::Node* screen) {
        showAsOnlyScreen(screen);
        engine::Director::getInstance()->mainLoop(0);
    }

    void setLoggedIn(bool loggedIn) {
        callStaticVoid("org/gameengine/standin/Device", "setLoggedIn", "(Z)V",
                       static_cast<jboolean>(loggedIn ? JNI_TRUE : JNI_FALSE));
    }

    std::vector<std::string> posts() {
        std::vector<std::string> shared;
        for (const std::string& call : calls())
            if (call.rfind("AndroidBridge.shareFacebookWithDict(", 0) == 0) shared.push_back(call);
        return shared;
    }

    static std::string post(const char* action, const std::string& link, const char* path) {
        return std::string("AndroidBridge.shareFacebookWithDict(\"") + action + "\", \"" + link + "\", \"" + path +
               "\")";
    }

    uikit_testing::UiKitEnvironment environment_;
};

}  // namespace testing_support
