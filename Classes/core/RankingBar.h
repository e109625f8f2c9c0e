#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class RankingBarDelegate;

// The player's status strip on every status frame: level badge, experience bar with its
// percentage, five heart slots, the heart plate (time to the next heart, or the hearts held
// above five), the add-heart button and the message button with its unread badge. It reads
// the profile when built or told to refresh and never changes it; presses go to its delegate.
class RankingBar : public engine::Layer {
public:
    enum Tag {
        kTagBackdrop = 1,
        kTagExpFill = 2,
        kTagLevelBadge = 3,
        kTagLevelLabel = 4,
        kTagPercentLabel = 5,
        kTagHeartPlate = 6,
        kTagHeartPlateLabel = 7,
        kTagUnreadBadge = 8,
        kTagUnreadLabel = 9,
        kTagMenu = 10,
        kTagAddHeart = 11,
        kTagFirstFullHeart = 10000,
    };
    static constexpr int kHeartSlots = 5;
    static constexpr float kExpStepInterval = 0.01f;

    // The three numbers are not used: the bar reads the profile. Null when a picture of the
    // bar cannot be loaded.
    static RankingBar* create(int unusedA, long unusedB, int unusedC);
    using engine::Layer::init;
    virtual bool init(int unusedA, long unusedB, int unusedC);
    ~RankingBar() override;

    // Not owned; presses without one are ignored.
    void setDelegate(RankingBarDelegate* delegate) { delegate_ = delegate; }
    RankingBarDelegate* getDelegate() const { return delegate_; }

    // 0 hides the unread badge; any other count shows it with the count.
    void updateMsgLabel(int count);
    engine::Label* getLevelLabel() const;
    void updateLevelLabel();
    // Adds the full hearts the profile holds beyond those shown (five slots at most);
    // animated, they pop in one after another.
    void updateHeartShown(bool animated);
    // Shows a spent heart: the full heart of the slot it left fades out, or with five and
    // more left the plate shows those above five.
    void decreaseHeart();
    // Animated, the bar fills to its target at 100 % a second; else it shows it at once.
    void updateExpBar(bool animated);
    // Runs the bar to a new percentage, from empty when it lies below the current target;
    // 0 runs it to 100 (a level gained): full, then empty with the new level.
    void updateExpBarWithPercentage(int percentage);
    void startExpBarTimer(float dt);
    void updateHeartTimeLeftLabel(const char* text);

    void onClickMsg(engine::Ref* sender);
    void onClickAddHeart(engine::Ref* sender);
    virtual void disableAllBtns();
    virtual void enableAllBtns();

    int getShownHearts() const { return shownHearts_; }
    int getShownPercentage() const { return shownPercentage_; }
    int getTargetPercentage() const { return targetPercentage_; }
    engine::Sprite* getBackdrop() const;
    engine::Menu* getMenu() const;
    engine::Label* getHeartPlateLabel() const;
    engine::Node* getUnreadBadge() const;

    // The share of the level's need (level x level x 100) the experience makes, in whole
    // percent; 0 for level 0, which needs nothing.
    static int experiencePercentage(long experience, int level);

private:
    bool addExperienceBar(engine::Sprite* backdrop);
    bool addHeartSlots(engine::Sprite* backdrop);
    bool addButtons(engine::Sprite* backdrop);
    engine::Vec2 heartSlotPosition(int slot) const;
    void showPercentage(int percentage);
    engine::Sprite* getExpFill() const;

    RankingBarDelegate* delegate_ = nullptr;
    int shownHearts_ = 0;
    int shownPercentage_ = 0;
    int targetPercentage_ = 0;
    engine::Label* percentLabel_ = nullptr;  // retained
    engine::Size heartSize_;
};
