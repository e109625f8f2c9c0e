#pragma once

#include <filesystem>
#include <string>

#include "core/UserInfo.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "support/EngineReset.h"

namespace bench_support {

// A clean headless engine at the design size with the app's assets, the settings store in
// a fresh file of its own (`storeName` in the temporary folder), and a fresh profile of a
// player logged in with five hearts.
inline void setUpEngineWithAssets(const char* storeName) {
    testing_support::resetEngineAtDesignSize();
    engine::FileUtils::getInstance()->addSearchPath(std::string(PROJECT_SOURCE_DIR) + "/assets", true);
    const std::filesystem::path store = std::filesystem::temp_directory_path() / storeName;
    std::error_code ignored;
    std::filesystem::remove(store, ignored);
    engine::KeyValueStore::getInstance()->setFilePath(store.string());
    UserInfo::resetForTesting();
    UserInfo::sharedInfo()->setUserID("10001");
    UserInfo::sharedInfo()->setLife(5);
}

}  // namespace bench_support
