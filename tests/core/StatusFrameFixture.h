#pragma once

#include <ctime>
#include <string>

#include "RecordingDelegate.h"
#include "StandInServerFixture.h"
#include "core/BaseStatusLayer.h"
#include "core/RankingBar.h"
#include "core/UiKitFixture.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"

namespace status_testing {

// A status frame that says which screen it is, as the screens deriving from it do.
class KindScreen : public BaseStatusLayer {
public:
    static KindScreen* create(int kind, bool animateIn = false, bool animateCoinBar = false) {
        KindScreen* screen = engine::createAutoreleased<KindScreen>(animateIn, animateCoinBar);
        if (screen) screen->setScreenKind(kind);
        return screen;
    }
};

// The headless engine with the stand-in server and the UI kit's environment (the app's
// assets, a store of its own, English, UTC), the wall clock standing at 10 March 2024.
class StatusFrameFixture : public server_testing::StandInServerFixture {
protected:
    void SetUp() override {
        StandInServerFixture::SetUp();
        environment_.setUp();
        setClock("2024-03-10 10:00:00");
    }

    void TearDown() override {
        StandInServerFixture::TearDown();
        environment_.tearDown();
    }

    static UserInfo* profile() { return UserInfo::sharedInfo(); }

    static std::time_t at(const char* text) {
        std::tm fields{};
        ::strptime(text, "%Y-%m-%d %T", &fields);
        return ::timegm(&fields);
    }
    void setClock(const char* text) {
        now_ = at(text);
        engine::WallClock::setFixed(now_);
    }
    // Moves the wall clock on without running a frame.
    void jumpClock(int seconds) {
        now_ += seconds;
        engine::WallClock::setFixed(now_);
    }
    // Lets `seconds` pass on the wall clock and in frames, one second at a time.
    void advance(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            engine::WallClock::setFixed(++now_);
            step(60);
        }
    }

    // Both lists cached, so a new frame sends no request.
    static void cacheLists(int messages = 0) {
        engine::Array* inbox = profile()->initMessageBoxArray();
        for (int i = 0; i < messages; ++i) inbox->addObject(engine::Dictionary::create());
        profile()->initFriendListArray();
    }

    // The frame as the only child of a new running scene, on stage after one pass.
    template <class Screen>
    static Screen* show(Screen* screen) {
        testing_support::showAsOnlyScreen(screen);
        step(1, 0);
        return screen;
    }

    static std::string plate(BaseStatusLayer* frame) {
        return frame->getRankingBar()->getHeartPlateLabel()->getString();
    }

    std::size_t friendListRequests() { return server().log("/getFbFriendList").size(); }

    // The stand-in's guest player, as the profile knows it after a login.
    bool logIn() {
        server_testing::RecordingDelegate login;
        if (!loginAsGuest(login)) return false;
        profile()->setUserID("10001");
        return true;
    }

private:
    uikit_testing::UiKitEnvironment environment_;
    std::time_t now_ = 0;
};

}  // namespace status_testing
