#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/base/Ref.h"
#include "support/TempFolder.h"

namespace core_testing {

// Everything the application core keeps between calls, pointed at a folder of the test's
// own: the settings store's file, the resource search paths, a wall clock that stands
// still, local time fixed to UTC (so converted times do not depend on the machine).
// What it changed is put back afterwards.
class CoreTestSettings {
public:
    CoreTestSettings() {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        auto* files = engine::FileUtils::getInstance();
        previousSearchPaths_ = files->getSearchPaths();
        files->setSearchPaths({folder_.path() + "/"});
        storePath_ = folder_.file("UserDefault.json");
        engine::KeyValueStore::getInstance()->setFilePath(storePath_);
    }

    ~CoreTestSettings() {
        engine::WallClock::setSource({});
        engine::FileUtils::getInstance()->setSearchPaths(previousSearchPaths_);
        // The folder goes with the test; a store left pointing at it would write nowhere.
        engine::KeyValueStore::getInstance()->setFilePath(folder_.file("gone.json"));
        engine::AutoreleasePool::shared().drain();
    }

    CoreTestSettings(const CoreTestSettings&) = delete;
    CoreTestSettings& operator=(const CoreTestSettings&) = delete;

    const testing_support::TempFolder& folder() const { return folder_; }
    // The shared store's file, once every flush so far has reached it: a second reader of
    // the file sees what the game flushed.
    const std::string& storePath() const {
        engine::KeyValueStore::getInstance()->waitForWrites();
        return storePath_;
    }
    engine::KeyValueStore& store() const { return *engine::KeyValueStore::getInstance(); }

    // Writes a resource file where the search path finds it.
    void writeResource(const std::string& name, const std::string& bytes) const { folder_.write(name, bytes); }

    // "YYYY-MM-DD hh:mm:ss" in local time (UTC here), as seconds since the epoch.
    static std::time_t at(const char* text) {
        std::tm fields{};
        const char* end = ::strptime(text, "%Y-%m-%d %T", &fields);
        EXPECT_TRUE(end && *end == '\0') << "not a time: " << text;
        fields.tm_isdst = -1;
        return std::mktime(&fields);
    }

    static void setNow(const char* text) { engine::WallClock::setFixed(at(text)); }

    // Broken-down local time as "YYYY-MM-DD hh:mm:ss", normalised first.
    static std::string text(std::tm fields) {
        fields.tm_isdst = -1;
        std::time_t seconds = std::mktime(&fields);
        std::tm normal{};
        ::localtime_r(&seconds, &normal);
        char buffer[64];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %T", &normal);
        return buffer;
    }

private:
    testing_support::TempFolder folder_;
    std::string storePath_;
    std::vector<std::string> previousSearchPaths_;
};

}  // namespace core_testing
