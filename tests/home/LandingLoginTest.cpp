#include <gtest/gtest.h>

#include "home/LandingLogin.h"

namespace {

TEST(LandingLoginTest, TheSocialLoginsReportDecidesWhatTheProfileKeeps) {
    using Social = LandingLogin::SocialLogin;
    struct Case {
        bool guest, dataSet;
        Social social;
        bool dropsOnFailure;
    };
    const Case cases[] = {
        {true, true, Social::DropCacheAndLogin, false},
        {true, false, Social::DropCacheAndLogin, false},
        {false, true, Social::ShowPlayMenu, true},
        {false, false, Social::ResetAndLogin, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LandingLogin::onSocialLoginReported(c.guest, c.dataSet), c.social) << c.guest << c.dataSet;
        EXPECT_EQ(LandingLogin::dropsProfileOnLoginFailure(c.guest), c.dropsOnFailure) << c.guest;
    }
}

TEST(LandingLoginTest, AGuestLogsInOnceAndThenGoesToTheRanking) {
    EXPECT_EQ(LandingLogin::onGuestChoice(false), LandingLogin::GuestChoice::GuestLogin);
    EXPECT_EQ(LandingLogin::onGuestChoice(true), LandingLogin::GuestChoice::Ranking);
    EXPECT_EQ(LandingLogin::afterGuestLogin(true), LandingLogin::AfterLogin::Prompts);
    EXPECT_EQ(LandingLogin::afterGuestLogin(false), LandingLogin::AfterLogin::Ranking);
}

}  // namespace
