#include "core/CreditDiamondBar.h"

#include <cstdio>

#include "core/CreditDiamondBarDelegate.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/DimEffectMenuItemSprite.h"
#include "core/Fonts.h"
#include "core/UserInfo.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kTopBarPicture = "rank_topbar.png";
constexpr const char* kCoinPlatePicture = "bar_money_02.png";
constexpr const char* kGemPlatePicture = "bar_diamond_02.png";
constexpr const char* kAddPicture = "btn_add.png";
constexpr const char* kFont = Fonts::kNumber;
constexpr float kFontSize = 25;
constexpr float kCoinLabelInset = 44;
constexpr float kGemLabelInset = 52;

// The label's box is as wide as the plate and shifted left by the inset, so right-aligned digits
// end that far from the plate's right edge. A plate 200 wide with inset 44 puts the centre at 56
// and the right edge at 156.
Label* addCountLabel(Node* plate, const Size& plateSize, float inset, long value) {
    Label* label = Label::create(std::to_string(value), kFont, kFontSize, plateSize, TextHAlignment::Right,
                                 TextVAlignment::Center);
    label->setColor(CustomUtilities::getWhiteColor());
    label->setPosition(plateSize.width / 2 - inset, plateSize.height / 2);
    plate->addChild(label);
    // The caller stores the pointer in a field, and the destructor gives this reference back.
    label->retain();
    return label;
}

// One step of `shown` toward `target`; false when they already agree.
bool stepToward(long& shown, long target) {
    if (shown == target) return false;
    // Works in both directions: with target 10, a shown 7 becomes 8 and a shown 12 becomes 11.
    shown += shown < target ? 1 : -1;
    return true;
}

}  // namespace

// Splits the number into groups of three; the precision of 3 keeps leading zeros inside a group.
// 5007 splits into 5 and 7 and reads "5,007", and 1234567 becomes "1,234,567".
std::string CreditDiamondBar::formatCount(long value) {
    char text[64];
    if (value >= 1000000) {
        std::snprintf(text, sizeof text, "%ld,%.3ld,%.3ld", value / 1000000, (value % 1000000) / 1000, value % 1000);
    } else if (value < 1000) {
        std::snprintf(text, sizeof text, "%ld", value);
    } else {
        std::snprintf(text, sizeof text, "%ld,%.3ld", value / 1000, value % 1000);
    }
    return text;
}

CreditDiamondBar* CreditDiamondBar::create(long coins, long gems) { return createAutoreleased<CreditDiamondBar>(coins, gems); }

CreditDiamondBar::~CreditDiamondBar() {
    delegate_ = nullptr;
    safeRelease(creditLabel_);
    safeRelease(diamondLabel_);
}

// The arguments only fill the labels while they are being built. The two updates at the end
// replace them with the profile's amounts and add the separators. A missing picture makes init
// fail.
bool CreditDiamondBar::init(long coins, long gems) {
    if (!Layer::init()) return false;
    shownCredit_ = coins;
    shownDiamond_ = gems;
    Sprite* topBar = Sprite::create(kTopBarPicture);
    if (!topBar) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Size& size = topBar->getContentSize();
    // Keeps the bar 15 from the window's right edge and 20 from its top.
    topBar->setPosition(win.width - size.width / 2 - 15, win.height - size.height / 2 - 20);
    addChild(topBar, 0, kTagTopBar);
    if (!addPlatesAndButtons(topBar)) return false;
    updateCreditShow();
    updateDiamondShow();
    return true;
}

// A currency's plate and its add button share one handler, so a press on either does the same.
bool CreditDiamondBar::addPlatesAndButtons(Node* topBar) {
    Sprite* coinPicture = Sprite::create(kCoinPlatePicture);
    Sprite* gemPicture = Sprite::create(kGemPlatePicture);
    auto* coinPlate = DimEffectMenuItemSprite::create(coinPicture, nullptr, this, &CreditDiamondBar::onClickAddCredit);
    auto* gemPlate = DimEffectMenuItemSprite::create(gemPicture, nullptr, this, &CreditDiamondBar::onClickAddDiamond);
    auto* addCoins =
        CustomMenuItemSprite::create(Sprite::create(kAddPicture), nullptr, this, &CreditDiamondBar::onClickAddCredit);
    auto* addGems =
        CustomMenuItemSprite::create(Sprite::create(kAddPicture), nullptr, this, &CreditDiamondBar::onClickAddDiamond);
    // Tested before the labels are made, so a failure leaves no retained label behind.
    if (!coinPlate || !gemPlate || !addCoins || !addGems) return false;

    const Size& bar = topBar->getContentSize();
    const Size& coinSize = coinPlate->getContentSize();
    coinPlate->setPosition(coinSize.width / 2 + 25, bar.height / 2 + 5);
    creditLabel_ = addCountLabel(coinPlate, coinSize, kCoinLabelInset, shownCredit_);

    const Size& gemSize = gemPlate->getContentSize();
    gemPlate->setPosition(bar.width - gemSize.width / 2 - 15, bar.height / 2 + 5);
    diamondLabel_ = addCountLabel(gemPicture, gemSize, kGemLabelInset, shownDiamond_);

    const Size& addSize = addCoins->getContentSize();
    // The fixed numbers are the left edges of the two add buttons within the bar, 155 and 345. One
    // size serves both, as they use the same picture.
    addCoins->setPosition(addSize.width / 2 + 155, addSize.height / 2 + 13);
    addGems->setPosition(addSize.width / 2 + 345, addSize.height / 2 + 13);

    Menu* menu = Menu::create({coinPlate, gemPlate, addCoins, addGems});
    // With the menu at the bar's origin, the item positions above count as positions in the bar.
    menu->setPosition(0, 0);
    topBar->addChild(menu, 0, kTagMenu);
    return true;
}

Menu* CreditDiamondBar::getMenu() const {
    Node* topBar = getChildByTag(kTagTopBar);
    return topBar ? static_cast<Menu*>(topBar->getChildByTag(kTagMenu)) : nullptr;
}

// A count still running needs no stopping here: its next tick finds both numbers equal and ends.
void CreditDiamondBar::updateCreditShow() {
    shownCredit_ = UserInfo::sharedInfo()->getCredit();
    creditLabel_->setString(formatCount(shownCredit_));
}

void CreditDiamondBar::updateDiamondShow() {
    shownDiamond_ = UserInfo::sharedInfo()->getDiamond();
    diamondLabel_->setString(formatCount(shownDiamond_));
}

// Limits the count to kCoinCountSteps ticks by moving the start close to the target. If the limit
// were 20, going from 100 to 500 would start at 480, and going from 500 to 100 at 120. The label
// keeps its old text until the first tick.
void CreditDiamondBar::updateCreditShowAnimated() {
    unschedule(&CreditDiamondBar::creditCountTimer);
    long target = UserInfo::sharedInfo()->getCredit();
    if (target - shownCredit_ > kCoinCountSteps) shownCredit_ = target - kCoinCountSteps;
    if (shownCredit_ - target > kCoinCountSteps) shownCredit_ = target + kCoinCountSteps;
    schedule(&CreditDiamondBar::creditCountTimer, kCountInterval);
}

// Gems have no such limit, so a difference of 30 takes 30 ticks.
void CreditDiamondBar::updateDiamondShowAnimated() {
    unschedule(&CreditDiamondBar::diamondCountTimer);
    schedule(&CreditDiamondBar::diamondCountTimer, kCountInterval);
}

// Reads the profile anew on each tick, so an amount that changes during the count is followed. The
// tick that stops leaves the label alone, since it already shows the final number.
void CreditDiamondBar::creditCountTimer(float) {
    if (!stepToward(shownCredit_, UserInfo::sharedInfo()->getCredit())) {
        unschedule(&CreditDiamondBar::creditCountTimer);
        return;
    }
    creditLabel_->setString(formatCount(shownCredit_));
}

void CreditDiamondBar::diamondCountTimer(float) {
    if (!stepToward(shownDiamond_, UserInfo::sharedInfo()->getDiamond())) {
        unschedule(&CreditDiamondBar::diamondCountTimer);
        return;
    }
    diamondLabel_->setString(formatCount(shownDiamond_));
}

// Switches the whole menu, so plates and add buttons stop together.
void CreditDiamondBar::disableAllBtns() {
    if (Menu* menu = getMenu()) menu->setTouchEnabled(false);
}

void CreditDiamondBar::enableAllBtns() {
    if (Menu* menu = getMenu()) menu->setTouchEnabled(true);
}

// Without a delegate the press has no effect.
void CreditDiamondBar::onClickAddCredit(Ref*) {
    if (delegate_) delegate_->creditDiamondBarDidClickAddCredit();
}

void CreditDiamondBar::onClickAddDiamond(Ref*) {
    if (delegate_) delegate_->creditDiamondBarDidClickAddDiamond();
}
