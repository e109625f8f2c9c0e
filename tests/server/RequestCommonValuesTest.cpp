/*
 * Checks the values that game-server requests share when no test replaces them: credentials and
 * address from the build settings, the language from the key-value store, the device id and app
 * version from the Java side. The store is a singleton that outlives the fixture, so SetUp points
 * it at a fresh file and TearDown moves it away before deleting that file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BuildSettings.h"
#include "core/Localization.h"
#include "engine/storage/KeyValueStore.h"
#include "server/JSONManager.h"
#include "server/RequestCommonValues.h"

// The values as the build and the platform supply them, without any testing override.
class RequestCommonValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        storePath_ = ::testing::TempDir() + "request_common_values_store.json";
        // Deleted before the store is pointed at it, so a language saved by an interrupted run
        // cannot leak in.
        std::remove(storePath_.c_str());
        engine::KeyValueStore::getInstance()->setFilePath(storePath_);
    }
    void TearDown() override {
        engine::KeyValueStore::getInstance()->setFilePath("");
        std::remove(storePath_.c_str());
    }
    std::string storePath_;
};

TEST_F(RequestCommonValuesTest, CredentialsAndAddressAreTheBuildSettings) {
    EXPECT_EQ(RequestCommonValues::apiUser(), build_settings::kGameServerApiUser);
    EXPECT_EQ(RequestCommonValues::apiPassword(), build_settings::kGameServerApiPassword);
    EXPECT_EQ(RequestCommonValues::gameServerBaseURL(), build_settings::kGameServerBaseUrl);
    EXPECT_EQ(JSONManager::getBaseURL(), build_settings::kGameServerBaseUrl);
    // The override is static state and is taken back below, or later tests would get this address.
    JSONManager::setBaseURLForTesting("https://127.0.0.1:5");
    EXPECT_EQ(JSONManager::getBaseURL(), "https://127.0.0.1:5");
    JSONManager::setBaseURLForTesting("");
    EXPECT_EQ(JSONManager::getBaseURL(), build_settings::kGameServerBaseUrl);
}

TEST_F(RequestCommonValuesTest, TheRequestLanguageFollowsTheStoredLanguageAndIsEmptyWhenUnset) {
    // Relies on the fresh store: no language has been saved yet.
    EXPECT_EQ(RequestCommonValues::requestLanguage(), "");
    // Unset comes last, so the final round shows the code going from "kr" back to empty.
    const std::pair<_Language, const char*> cases[] = {
        {kLanguageEnglish, "en"}, {kLanguageJapanese, "jp"}, {kLanguageKorean, "kr"}, {kLanguageUnset, ""}};
    for (const auto& [language, code] : cases) {
        setLanguage(language);
        EXPECT_EQ(RequestCommonValues::requestLanguage(), code);
    }
}

TEST_F(RequestCommonValuesTest, WithoutAJavaSideTheDeviceValuesAreEmptyNotMissing) {
    EXPECT_EQ(RequestCommonValues::deviceId(), "");
    EXPECT_EQ(JSONManager::getDeviceID(), "");
    EXPECT_EQ(RequestCommonValues::appVersionNumber(), "");
}
