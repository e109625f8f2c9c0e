#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
}  // namespace engine

class CreditDiamondBarDelegate;

// The strip at the top right of the status frames and the heart shop: the player's coins
// and gems, each on a plate with an add button. It reads the profile and never changes it;
// it can count the shown numbers to the profile's, and reports presses to its delegate.
class CreditDiamondBar : public engine::Layer {
public:
    static constexpr int kTagTopBar = 2;
    static constexpr int kTagMenu = 1;
    static constexpr float kCountInterval = 0.03f;
    // A coin count jumps to this far from its target first; gems count every unit.
    static constexpr long kCoinCountSteps = 50;

    // Null when a picture of the bar cannot be loaded.
    static CreditDiamondBar* create(long coins, long gems);
    using engine::Layer::init;
    virtual bool init(long coins, long gems);
    ~CreditDiamondBar() override;

    // Not owned.
    void setDelegate(CreditDiamondBarDelegate* delegate) { delegate_ = delegate; }
    CreditDiamondBarDelegate* getDelegate() const { return delegate_; }

    // The labels show the profile's values at once.
    void updateCreditShow();
    void updateDiamondShow();
    // The labels count to the profile's values, one unit every 0.03 s.
    void updateCreditShowAnimated();
    void updateDiamondShowAnimated();

    virtual void disableAllBtns();
    virtual void enableAllBtns();

    void onClickAddCredit(engine::Ref* sender);
    void onClickAddDiamond(engine::Ref* sender);

    long getShownCredit() const { return shownCredit_; }
    long getShownDiamond() const { return shownDiamond_; }
    engine::Label* getCreditLabel() const { return creditLabel_; }
    engine::Label* getDiamondLabel() const { return diamondLabel_; }
    engine::Menu* getMenu() const;

    // "999", "1,005", "1,000,050": grouped by thousands.
    static std::string formatCount(long value);

private:
    bool addPlatesAndButtons(engine::Node* topBar);
    void creditCountTimer(float dt);
    void diamondCountTimer(float dt);

    long shownCredit_ = 0;
    long shownDiamond_ = 0;
    CreditDiamondBarDelegate* delegate_ = nullptr;
    engine::Label* creditLabel_ = nullptr;   // retained
    engine::Label* diamondLabel_ = nullptr;  // retained
};
