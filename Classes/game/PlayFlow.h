#pragma once

// The gates of a game's phases that the play screen's timers and callbacks ask: once time
// is up nothing restarts play until a continue is bought, the continue offer on screen holds
// play too, and the first-play tutorial opens and closes the board as its script says. No
// engine in here.
class PlayFlow {
public:
    void finish() { finishing_ = true; }
    void continueBought() { finishing_ = false; }
    bool isFinishing() const { return finishing_; }

    // The amazing combo's caption has gone.
    bool restartsTimersAfterAmazingMode(bool offerShowing) const;
    // The tutorial restarts the timers itself after the amazing combo.
    static bool amazingModeCallsBack(bool tutorial);
    // The last piece of a settle has landed and the board still has a move.
    bool opensComboWindowAfterLanding() const;
    // A shuffle locks the keys and the board, except in the tutorial.
    static bool locksForShuffle(bool tutorial);
    bool reopensAfterShuffle(bool offerShowing, bool tutorial) const;
    // The combo sounds are quiet under the continue offer.
    static bool playsComboSound(bool offerShowing);

private:
    bool finishing_ = false;
};
