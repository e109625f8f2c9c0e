#include "core/RankingBar.h"

#include <algorithm>
#include <string>

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/DimEffectMenuItemSprite.h"
#include "core/Fonts.h"
#include "core/LumoraAnimation.h"
#include "core/RankingBarDelegate.h"
#include "core/UserInfo.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kBackdropPicture = "table_ranking03.png";
constexpr const char* kExpFramePicture = "bar_level_01b.png";
constexpr const char* kExpFillPicture = "bar_level_02b.png";
constexpr const char* kLevelBadgePicture = "bar_level_03.png";
constexpr const char* kEmptyHeartPicture = "heart02.png";
constexpr const char* kFullHeartPicture = "heart01.png";
constexpr const char* kHeartPlatePicture = "bar_addheart02.png";
constexpr const char* kAddPicture = "btn_add.png";
constexpr const char* kMessagePicture = "btn_msg.png";
constexpr const char* kUnreadPicture = "icn_number.png";
constexpr const char* kFont = Fonts::kNumber;
constexpr float kLevelFontSize = 35;
constexpr float kPlateFontSize = 25;
constexpr float kUnreadFontSize = 32;
constexpr float kPlateLabelInset = 40;
// Slot 0 starts after 0.6 s and each further slot 0.1 s later, so slot 4 starts after 1.0 s.
constexpr float kHeartEntryDelay = 0.6f;
constexpr float kHeartEntryStagger = 0.1f;
// Beyond any bar that can be drawn; keeps a huge experience from overflowing the int.
constexpr float kMaxPercentage = 1000000;

std::string percentText(int percentage) { return std::to_string(percentage) + "%"; }

}  // namespace

// Level 3 needs 3 x 3 x 100 = 900, so 455 experience gives 50.55 and, with the fraction cut off,
// 50. More experience than the level needs gives more than 100.
int RankingBar::experiencePercentage(long experience, int level) {
    float need = static_cast<float>(level) * static_cast<float>(level) * 100.0f;
    // Level 0 needs nothing: an empty bar rather than a division by zero.
    if (need <= 0) return 0;
    float percentage = static_cast<float>(experience) / need * 100.0f;
    return static_cast<int>(std::clamp(percentage, 0.0f, kMaxPercentage));
}

RankingBar* RankingBar::create(int a, long b, int c) { return createAutoreleased<RankingBar>(a, b, c); }

RankingBar::~RankingBar() {
    delegate_ = nullptr;
    safeRelease(percentLabel_);
}

bool RankingBar::init(int, long, int) {
    if (!Layer::init()) return false;
    UserInfo* profile = UserInfo::sharedInfo();
    targetPercentage_ = experiencePercentage(profile->getExp(), profile->getLevel());

    Sprite* backdrop = Sprite::create(kBackdropPicture);
    if (!backdrop) return false;
    const Size win = Director::getInstance()->getWinSize();
    backdrop->setPosition(win.width / 2, win.height - backdrop->getContentSize().height / 2 - 120);
    // The backdrop must be added under its tag before the helpers run, since heartSlotPosition
    // looks it up through getBackdrop().
    addChild(backdrop, 0, kTagBackdrop);
    if (!addExperienceBar(backdrop) || !addHeartSlots(backdrop) || !addButtons(backdrop)) return false;

    int hearts = profile->getLife();
    // With exactly kMaxHearts the plate reads "+0", with two more "+2"; below that it starts
    // blank. The temporary string lives until the call returns, so the pointer stays valid inside
    // it.
    updateHeartTimeLeftLabel(hearts >= UserInfo::kMaxHearts ? ("+" + std::to_string(hearts - UserInfo::kMaxHearts)).c_str()
                                                             : "");
    return true;
}

bool RankingBar::addExperienceBar(Sprite* backdrop) {
    Sprite* frame = Sprite::create(kExpFramePicture);
    Sprite* fill = Sprite::create(kExpFillPicture);
    Sprite* badge = Sprite::create(kLevelBadgePicture);
    if (!frame || !fill || !badge) return false;
    const float top = backdrop->getContentSize().height;

    frame->setPosition(frame->getContentSize().width / 2 + 40, top - frame->getContentSize().height / 2 - 20);
    backdrop->addChild(frame);

    // Anchored at its left edge, the fill grows to the right when its x scale rises; with a
    // centred anchor it would spread both ways.
    fill->setAnchorPoint(Vec2(0, 0.5f));
    fill->setPosition(110, fill->getContentSize().height / 2 + 93);
    fill->setScaleX(0);
    backdrop->addChild(fill, 0, kTagExpFill);

    const Size& badgeSize = badge->getContentSize();
    // The badge has the same left and top margins as the frame, 40 and 20, and is added after it,
    // so it covers the frame's left end.
    badge->setPosition(badgeSize.width / 2 + 40, top - badgeSize.height / 2 - 20);
    backdrop->addChild(badge, 0, kTagLevelBadge);
    Label* level = Label::create(std::to_string(UserInfo::sharedInfo()->getLevel()), kFont, kLevelFontSize);
    level->setColor(CustomUtilities::getBrownColor());
    level->setPosition(40, badgeSize.height / 2);
    badge->addChild(level, 0, kTagLevelLabel);

    percentLabel_ = Label::create(percentText(0), kFont, kLevelFontSize, Size(), TextHAlignment::Left);
    percentLabel_->setColor(CustomUtilities::getBrownColor());
    percentLabel_->setPosition(180, badge->getPositionY());
    backdrop->addChild(percentLabel_, 0, kTagPercentLabel);
    // Matches the release in the destructor. The timer uses this pointer directly, without a
    // look-up by tag.
    percentLabel_->retain();
    return true;
}

// Empty and full hearts both take their place from here, so a full one lands exactly on its slot.
// With a heart 60 wide, slot 0 is at x = 75 and slot 2 at 2 x 60 + 75 = 195.
Vec2 RankingBar::heartSlotPosition(int slot) const {
    float top = getBackdrop()->getContentSize().height;
    return Vec2(slot * heartSize_.width + 20 + 55, top - heartSize_.height / 2 - 105);
}

bool RankingBar::addHeartSlots(Sprite* backdrop) {
    for (int slot = 0; slot < kHeartSlots; ++slot) {
        Sprite* empty = Sprite::create(kEmptyHeartPicture);
        if (!empty) return false;
        // Must come before heartSlotPosition, which reads heartSize_. The size is kept because
        // updateHeartShown places the full hearts by it later.
        heartSize_ = empty->getContentSize();
        empty->setPosition(heartSlotPosition(slot));
        backdrop->addChild(empty);
    }
    return true;
}

bool RankingBar::addButtons(Sprite* backdrop) {
    // The plate and the add button share one handler, so pressing either asks the delegate for the
    // same thing.
    auto* plate =
        DimEffectMenuItemSprite::create(Sprite::create(kHeartPlatePicture), nullptr, this, &RankingBar::onClickAddHeart);
    auto* addHeart =
        CustomMenuItemSprite::create(Sprite::create(kAddPicture), nullptr, this, &RankingBar::onClickAddHeart);
    auto* message = CustomMenuItemSprite::create(Sprite::create(kMessagePicture), nullptr, this, &RankingBar::onClickMsg);
    Sprite* badge = Sprite::create(kUnreadPicture);
    if (!plate || !addHeart || !message || !badge) return false;

    const Size& plateSize = plate->getContentSize();
    plate->setPosition(plateSize.width / 2 + 340, plateSize.height / 2 + 22);
    plate->setTag(kTagHeartPlate);
    Label* plateLabel =
        Label::create("", kFont, kPlateFontSize, plateSize, TextHAlignment::Right, TextVAlignment::Center);
    plateLabel->setColor(CustomUtilities::getWhiteColor());
    plate->addChild(plateLabel, 0, kTagHeartPlateLabel);

    const float plateY = plate->getPositionY();
    addHeart->setPosition(addHeart->getContentSize().width / 2 + 415, plateY);
    addHeart->setTag(kTagAddHeart);
    message->setPosition(message->getContentSize().width / 2 + 480, plateY + 5);
    LumoraAnimation::pombleAnimationWithObject(message);

    Menu* menu = Menu::create({plate, addHeart, message});
    // With the menu at the backdrop's origin, item positions count as backdrop positions too. The
    // unread badge relies on this: it is a child of the backdrop, placed by the message button's
    // position, and so does not breathe with the button.
    menu->setPosition(0, 0);
    backdrop->addChild(menu, 0, kTagMenu);

    badge->setPosition(message->getPositionX() + 40, message->getPositionY() + 20);
    badge->setOpacity(0);
    backdrop->addChild(badge, 0, kTagUnreadBadge);
    const Size& badgeSize = badge->getContentSize();
    Label* count = Label::create("", kFont, kUnreadFontSize, badgeSize, TextHAlignment::Center, TextVAlignment::Center);
    count->setColor(CustomUtilities::getWhiteColor());
    count->setPosition(badgeSize.width / 2, badgeSize.height / 2);
    badge->addChild(count, 0, kTagUnreadLabel);
    return true;
}

// --- look-ups ---

Sprite* RankingBar::getBackdrop() const { return static_cast<Sprite*>(getChildByTag(kTagBackdrop)); }
// The look-ups cast without a check, so a tag must stay with the type of node it was given in the
// add methods.
Menu* RankingBar::getMenu() const { return static_cast<Menu*>(getBackdrop()->getChildByTag(kTagMenu)); }
Sprite* RankingBar::getExpFill() const { return static_cast<Sprite*>(getBackdrop()->getChildByTag(kTagExpFill)); }
Node* RankingBar::getUnreadBadge() const { return getBackdrop()->getChildByTag(kTagUnreadBadge); }

Label* RankingBar::getLevelLabel() const {
    return static_cast<Label*>(getBackdrop()->getChildByTag(kTagLevelBadge)->getChildByTag(kTagLevelLabel));
}

Label* RankingBar::getHeartPlateLabel() const {
    return static_cast<Label*>(getMenu()->getChildByTag(kTagHeartPlate)->getChildByTag(kTagHeartPlateLabel));
}

// --- updates ---

void RankingBar::updateMsgLabel(int count) {
    Node* badge = getUnreadBadge();
    // A zero count returns early and leaves the last text in the label; the next other count
    // replaces it.
    if (count == 0) {
        badge->setOpacity(0);
        return;
    }
    badge->setOpacity(255);
    static_cast<Label*>(badge->getChildByTag(kTagUnreadLabel))->setString(std::to_string(count));
}

void RankingBar::updateLevelLabel() { getLevelLabel()->setString(std::to_string(UserInfo::sharedInfo()->getLevel())); }

void RankingBar::updateHeartShown(bool animated) {
    const int hearts = UserInfo::sharedInfo()->getLife();
    // Only the five slots get a heart, even when more than five were shown before.
    for (int slot = shownHearts_; slot < hearts && slot < kHeartSlots; ++slot) {
        Sprite* heart = Sprite::create(kFullHeartPicture);
        if (!heart) break;
        heart->setPosition(heartSlotPosition(slot));
        getBackdrop()->addChild(heart, 0, kTagFirstFullHeart + slot);
        if (animated) {
            // The entry action waits before it sets its first scale, so without this the heart
            // would stand at full size during the delay.
            heart->setScale(0);
            LumoraAnimation::showHeartAnimatedWithObject(heart, nullptr, kHeartEntryDelay + kHeartEntryStagger * slot);
        }
    }
    shownHearts_ = hearts;
}

// Reads the hearts left after the spending, so the profile must be lowered first. Slots count from
// 0, so the number left is also the index of the slot just emptied: with 3 left, the heart in slot
// 3, the fourth, fades. If that slot never got a full heart, nothing happens.
void RankingBar::decreaseHeart() {
    const int hearts = UserInfo::sharedInfo()->getLife();
    if (hearts <= UserInfo::kMaxHearts - 1) {
        if (Node* heart = getBackdrop()->getChildByTag(kTagFirstFullHeart + hearts))
            LumoraAnimation::fadeOutHeart(heart, nullptr, 0);
        return;
    }
    // With kMaxHearts or more left, all slots stay full and only the plate changes; exactly
    // kMaxHearts gives "+0".
    updateHeartTimeLeftLabel(("+" + std::to_string(hearts - UserInfo::kMaxHearts)).c_str());
}

void RankingBar::showPercentage(int percentage) {
    getExpFill()->setScaleX(percentage / 100.0f);
    percentLabel_->setString(percentText(percentage));
}

void RankingBar::updateExpBar(bool animated) {
    if (animated) {
        schedule(&RankingBar::startExpBarTimer, kExpStepInterval);
        return;
    }
    shownPercentage_ = targetPercentage_;
    showPercentage(shownPercentage_);
}

// With a target of 80, a new value of 30 is lower, so the level label is refreshed and the bar
// runs from 0 to 30, while 95 lets the count go on from where it stands. The comparison uses the
// value as passed in; were 0 turned into 100 first, a gained level would not restart the bar from
// empty.
void RankingBar::updateExpBarWithPercentage(int percentage) {
    if (percentage < targetPercentage_) {
        updateLevelLabel();
        getExpFill()->setScaleX(0);
        shownPercentage_ = 0;
    }
    targetPercentage_ = percentage == 0 ? 100 : percentage;
    schedule(&RankingBar::startExpBarTimer, kExpStepInterval);
}

void RankingBar::startExpBarTimer(float) {
    ++shownPercentage_;
    if (shownPercentage_ <= targetPercentage_) {
        showPercentage(shownPercentage_);
        return;
    }
    // Stops every timer of this object, not just this one, so a further timer scheduled on the bar
    // would end here too.
    unscheduleAllSelectors();
    // The count stops one past the target. A target of 45 ends at 46 with 45 still shown; a target
    // of 100 ends at 101, which empties the bar and shows the new level.
    if (shownPercentage_ > 100) {
        getExpFill()->setScaleX(0);
        updateLevelLabel();
        percentLabel_->setString(percentText(0));
    }
}

void RankingBar::updateHeartTimeLeftLabel(const char* text) {
    Label* label = getHeartPlateLabel();
    label->setString(text ? text : "");
    Node* plate = getMenu()->getChildByTag(kTagHeartPlate);
    // The label is as large as the plate and right-aligned, so this shift makes the text end 40
    // short of the plate's right edge.
    label->setPosition(label->getContentSize().width / 2 - kPlateLabelInset, plate->getContentSize().height / 2);
}

// --- buttons ---

void RankingBar::onClickMsg(Ref*) {
    if (delegate_) delegate_->rankingBarDidClickMessageBox();
}

void RankingBar::onClickAddHeart(Ref*) {
    if (delegate_) delegate_->rankingBarDidClickAddHeart();
}

// All three buttons sit in one menu, so a single switch covers them.
void RankingBar::disableAllBtns() { getMenu()->setTouchEnabled(false); }
void RankingBar::enableAllBtns() { getMenu()->setTouchEnabled(true); }
