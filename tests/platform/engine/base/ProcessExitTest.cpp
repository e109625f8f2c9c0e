#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

// The child process re-runs this test from the start, so the folder is handed down by name.
const char* const kFolderVariable = "ENGINE_EXIT_TEST_FOLDER";

// Like the game's own process-wide objects: made before the engine's services are first
// used (so destroyed after them in the usual order), and tidying up in its destructor.
class LastWords : public Ref {
public:
    ~LastWords() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        KeyValueStore::getInstance()->setInt("savedatexit", 1);
        FileUtils::getInstance()->getStringFromFile("settings.txt");
        AudioEngine::getInstance()->stopBackgroundMusic(true);
    }
    void appDidEnterBackground(Ref*) {}
};

void runAndExit(const std::string& folder) {
    static LastWords lastWords;
    FileUtils::getInstance()->setWritablePath(folder);
    FileUtils::getInstance()->addSearchPath(folder);
    NotificationCenter::getInstance()->addObserver(&lastWords, &LastWords::appDidEnterBackground,
                                                   "appdidenterbackground");
    KeyValueStore::getInstance()->setInt("firstlaunchkey", 1);
    AudioEngine::getInstance()->playBackgroundMusic("lumora_sfx_set3.m4a", true);
    std::exit(0);
}

TEST(ProcessExitTest, ObjectsDestroyedAtExitMayStillUseTheStoreNotificationsFilesAndAudio) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the parent makes (and later removes) the folder: the child leaves by std::exit.
    std::optional<testing_support::TempFolder> temp;
    const char* handedDown = std::getenv(kFolderVariable);
    if (!handedDown) {
        temp.emplace();
        temp->write("settings.txt", "sound=on");
        ::setenv(kFolderVariable, temp->path().c_str(), 1);
    }
    const std::string folder = handedDown ? handedDown : temp->path();

    EXPECT_EXIT(runAndExit(folder), ::testing::ExitedWithCode(0), "");
    ::unsetenv(kFolderVariable);
    KeyValueStore written(folder + "/UserDefault.json");
    EXPECT_EQ(written.getInt("firstlaunchkey"), 1);
    EXPECT_EQ(written.getInt("savedatexit"), 1) << "the write from the destructor reached the file";
}

}  // namespace
