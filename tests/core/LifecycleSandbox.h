#pragma once

#include <string>
#include <vector>

#include "analytics/AnalyticsClient.h"
#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/scene/View.h"
#include "support/TempFolder.h"

namespace testing_support {

// The process-wide state the application touches, made fresh for one test and put back
// afterwards: a settings file of its own, a new profile, silence, an empty analytics
// history, the game's assets and a shared view sized as a phone's surface.
class LifecycleSandbox {
public:
    static constexpr float kFrameWidth = 720;
    static constexpr float kFrameHeight = 1280;

    LifecycleSandbox() {
        engine::KeyValueStore::getInstance()->setFilePath(folder_.file("UserDefault.json"));
        UserInfo::resetForTesting();
        resetLocalizationTable();
        engine::AudioEngine::getInstance()->reset();
        analytics::AnalyticsClient::shared().clearHistory();
        savedSearchPaths_ = engine::FileUtils::getInstance()->getSearchPaths();
        engine::FileUtils::getInstance()->setSearchPaths({std::string(PROJECT_SOURCE_DIR) + "/assets/"});
        engine::View::getShared()->setFrameSize(kFrameWidth, kFrameHeight);
    }

    ~LifecycleSandbox() {
        UserInfo::resetForTesting();
        resetLocalizationTable();
        engine::AudioEngine::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths(savedSearchPaths_);
        engine::KeyValueStore::getInstance()->setFilePath("");
    }

    LifecycleSandbox(const LifecycleSandbox&) = delete;
    LifecycleSandbox& operator=(const LifecycleSandbox&) = delete;

    static engine::KeyValueStore* store() { return engine::KeyValueStore::getInstance(); }

private:
    TempFolder folder_;
    std::vector<std::string> savedSearchPaths_;
};

}  // namespace testing_support
