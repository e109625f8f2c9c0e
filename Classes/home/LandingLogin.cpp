#include "home/LandingLogin.h"

LandingLogin::SocialLogin LandingLogin::onSocialLoginReported(bool isGuest, bool isUserDataSet) {
    if (isGuest) return SocialLogin::DropCacheAndLogin;
    return isUserDataSet ? SocialLogin::ShowPlayMenu : SocialLogin::ResetAndLogin;
}

bool LandingLogin::dropsProfileOnLoginFailure(bool isGuest) { return !isGuest; }

LandingLogin::AfterLogin LandingLogin::afterGuestLogin(bool isGuest) {
    return isGuest ? AfterLogin::Prompts : AfterLogin::Ranking;
}

LandingLogin::GuestChoice LandingLogin::onGuestChoice(bool isUserDataSet) {
    return isUserDataSet ? GuestChoice::Ranking : GuestChoice::GuestLogin;
}
