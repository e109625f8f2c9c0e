#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class TopBarDelegate;

// The bar at the top of the play screen: the score in digit pictures, the time bar, the
// minutes-and-seconds clock, the pause and how-to-play buttons. It owns the game's clock: a
// tick every 0.1 s counts the time down, drives the warning of the last seconds and ends
// the game, all through the play screen (its parent, a TopBarDelegate), which also owns
// the red borders the warning pulses.
class TopBar : public engine::Node {
public:
    static constexpr int kScorePlateTag = 0;
    static constexpr int kTimeFillTag = 1;
    static constexpr int kButtonMenuTag = 2;
    static constexpr int kPauseButtonTag = 3;
    static constexpr int kHelpButtonTag = 4;
    static constexpr int kFirstClockTag = 10;  // minutes, colon, tens, units: 10 to 13
    static constexpr int kFirstScoreTag = 21;  // a slot j shows under the tag 30 - j
    static constexpr int kLastScoreTag = 30;
    static constexpr int kFirstBorderTag = 50;  // the play screen's red borders, 50 to 53
    static constexpr float kTickSeconds = 0.1f;

    // Null only when the node cannot be set up.
    static TopBar* create(int seconds);
    virtual bool initWithSeconds(float seconds);

    // The clock tick; every tick counts 0.1 s whatever `dt` says.
    void startTimer(float dt);
    void restartTimer();
    void remainTimeInc(float seconds);
    void setScore(float score);
    void setTimerDisplayNumber(float seconds);
    void setPauseBtnEnable(bool enable);

    // "score_1.png" to "score_9.png", "score_0.png" for any other value.
    static engine::Sprite* getNumberSprite(int digit);
    // The digit in the clock's font, "x" for a value that is not a digit.
    static engine::Label* getNumberLabel(int digit, int size);

    void onPause(engine::Ref* sender);
    void onHowToPlay(engine::Ref* sender);

    float getRemainTime() const { return remainTime_; }
    float getTotalTime() const { return totalTime_; }
    bool isWarningShown() const { return warningShown_; }
    bool isWarningSoundPlayed() const { return warningSoundPlayed_; }
    // The time bar fill's width for the time left: 134 points full, 8 empty.
    int timeBarWidth() const;

private:
    void addScorePlate(float barHeight);
    void addTimeBar();
    void addButtons();
    void redrawTimeBar();
    void pulseBorders();
    void removeChildrenTagged(int first, int last);
    void pushPauseBoard(bool openOnHowToPlay);
    TopBarDelegate* screen() const;

    float remainTime_ = 0;
    float totalTime_ = 0;
    bool warningShown_ = false;
    bool warningSoundPlayed_ = false;
    engine::Vec2 fillPosition_;
    float fillHeight_ = 0;
};
