/*
 * Checks the form of the generated build settings: addresses, credentials, versions and page
 * links. Some values are compared exactly, others only by length, character set or a fixed part,
 * so those may change within that form.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "BuildSettings.h"

namespace {

bool isHttpsWithoutTrailingSlash(const std::string& url) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The scheme is eight characters long, so more than eight means something follows it.
    return url.rfind("https://", 0) == 0 && url.size() > 8 && url.back() != '/';
}

TEST(BuildSettings, ServerAddressesAreHttpsBasesWithoutTrailingSlash) {
    EXPECT_TRUE(isHttpsWithoutTrailingSlash(build_settings::kGameServerBaseUrl));
    EXPECT_TRUE(isHttpsWithoutTrailingSlash(build_settings::kCrossGameServerUrl));
}

TEST(BuildSettings, CredentialsHaveTheirFixedForms) {
    EXPECT_STREQ(build_settings::kGameServerApiUser, "velto_plimbo");
    EXPECT_STREQ(build_settings::kCrossGameApiUser, "wzrru_slubvuglncn");
    EXPECT_EQ(std::string(build_settings::kGameServerApiPassword).size(), 8u);
    std::string crossGamePassword = build_settings::kCrossGameApiPassword;
    EXPECT_EQ(crossGamePassword.size(), 8u);
    for (char c : crossGamePassword) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;

    std::string key = build_settings::kAnalyticsAppKey;
    EXPECT_EQ(key.size(), 20u);
    for (char c : key) EXPECT_TRUE(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))) << c;
}

TEST(BuildSettings, VersionsAndPagesHaveTheirFixedParts) {
    EXPECT_STREQ(build_settings::kAnalyticsAppVersion, "v_1_97");
    EXPECT_STRNE(build_settings::kAppVersionNumber, "");
    std::string productPage = build_settings::kProductPageUrl;
    // The fixed ending is ten characters long; a link shorter than that would make substr() throw.
    EXPECT_EQ(productPage.substr(productPage.size() - 10), "/plimbo-jp");
    EXPECT_NE(std::string(build_settings::kStorePageUrl).find("/store/apps/details?id="), std::string::npos);
}

}  // namespace
