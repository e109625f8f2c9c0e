#pragma once

// The landing screen's login decisions: what a report of the social network's login does
// with the profile, and where a guest goes. No engine in here.
class LandingLogin {
public:
    enum class SocialLogin {
        DropCacheAndLogin,  // a guest turns social: the guest's cache goes, then the server login
        ShowPlayMenu,       // the profile is already filled: PLAY, no server login
        ResetAndLogin,      // nothing filled yet: cache and filled flag reset, then the server login
    };
    static SocialLogin onSocialLoginReported(bool isGuest, bool isUserDataSet);
    // A failed social login leaves a guest's profile as it is.
    static bool dropsProfileOnLoginFailure(bool isGuest);

    enum class AfterLogin { Prompts, Ranking };
    // The server's answer to a guest login: a guest sees the prompts, a player who turned
    // social meanwhile goes to the ranking.
    static AfterLogin afterGuestLogin(bool isGuest);

    enum class GuestChoice { GuestLogin, Ranking };
    // The guest box's guest button: a profile already filled needs no login.
    static GuestChoice onGuestChoice(bool isUserDataSet);

    LandingLogin() = delete;
};
