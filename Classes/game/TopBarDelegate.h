#pragma once

namespace engine {
class Layer;
}

// What the in-game top bar needs of the play screen, its parent. The bar's clock drives the
// warning of the last seconds and the end of the game; the screen owns the red borders,
// the warning music and what happens at time-up.
class TopBarDelegate {
public:
    virtual ~TopBarDelegate() = default;
    virtual void showWarning() = 0;
    virtual void hideWarning() = 0;
    virtual void playWarningSound() = 0;
    virtual void pauseWarningSound() = 0;
    // The clock has run out; called once per run of the clock.
    virtual void onFinish() = 0;
    // The pause board to push over the game (autoreleased), opened on its how-to-play panel
    // when asked; null when it cannot be made, and then nothing is pushed.
    virtual engine::Layer* createPauseBoard(bool openOnHowToPlay) = 0;
};
