#include "game/PlayFlow.h"

bool PlayFlow::restartsTimersAfterAmazingMode(bool offerShowing) const { return !offerShowing && !finishing_; }

bool PlayFlow::amazingModeCallsBack(bool tutorial) { return !tutorial; }

bool PlayFlow::opensComboWindowAfterLanding() const { return !finishing_; }

bool PlayFlow::locksForShuffle(bool tutorial) { return !tutorial; }

bool PlayFlow::reopensAfterShuffle(bool offerShowing, bool tutorial) const {
    return !offerShowing && !finishing_ && !tutorial;
}

bool PlayFlow::playsComboSound(bool offerShowing) { return !offerShowing; }
