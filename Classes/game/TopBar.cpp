#include "game/TopBar.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/CustomMenuItemSprite.h"
#include "core/Fonts.h"
#include "core/ScreenScene.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/Layer.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "game/TopBarDelegate.h"

using engine::Vec2;

namespace {

const char* const kClockFont = Fonts::kNumber;
const char* const kTimeFillPicture = "bar_ingame_time2.png";
constexpr int kClockFontSize = 35;
constexpr engine::Color3B kClockColour(90, 45, 0);

constexpr float kFillEnds = 8;    // the fill's rounded ends, shown even with no time left
constexpr float kFillSpan = 126;  // 142 - 2 x 8
// The clock compares against these two limits; TimeUpSequence.h holds the same numbers, so a
// change has to be made in both places.
constexpr double kWarningSeconds = 6.4;
constexpr double kWarningMusicSeconds = 4;

// Border opacity by the tenths digit of the time left: a pulse a second, brightest at
// x.7 and x.8, dark at x.2 and x.3.
constexpr unsigned char kBorderOpacity[10] = {128, 64, 0, 0, 64, 128, 192, 255, 255, 192};

constexpr int kScoreSlots = 10;
constexpr int kHighestScorePower = 7;

float truncated(float value) { return static_cast<float>(static_cast<int>(value)); }

bool isSeparatorSlot(int slot) { return slot == 2 || slot == 6; }

// The first slot shown when the highest non-zero digit is 10 to the power p: the two
// separators to its right push it left.
int firstSlotOfPower(int power) {
    // Slots run 0 to 9 with separators at 2 and 6. Power 7 starts at slot 0; power 5 gives 8 - 5 =
    // 3, just right of the first separator; power 2 gives 9 - 2 = 7, just right of the second.
    if (power >= 6) return 7 - power;
    if (power >= 3) return 8 - power;
    return 9 - power;
}

// Divides in double and cuts the fraction before taking the last digit: 12345 at power 3 gives
// 12.345, then 12, then 2.
int digitOf(float score, int power) {
    return static_cast<int>(static_cast<long long>(score / std::pow(10.0, power)) % 10);
}

CustomMenuItemSprite* breathingButton(const char* picture, TopBar* bar, void (TopBar::*handler)(engine::Ref*)) {
    engine::Sprite* normal = engine::Sprite::create(picture);
    if (!normal) return nullptr;
    auto* button = CustomMenuItemSprite::create(normal, nullptr, bar, handler);
    if (!button) return nullptr;
    button->runAction(engine::RepeatForever::create(engine::Sequence::create(
        {engine::ScaleTo::create(0.5f, 0.95f, 1.05f), engine::ScaleTo::create(0.5f, 1.05f, 0.95f)})));
    return button;
}

}  // namespace

TopBar* TopBar::create(int seconds) {
    auto* bar = new TopBar();
    if (!bar->initWithSeconds(static_cast<float>(seconds))) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool TopBar::initWithSeconds(float seconds) {
    if (!Node::init()) return false;
    remainTime_ = totalTime_ = seconds;
    warningShown_ = warningSoundPlayed_ = false;
    setAnchorPoint(Vec2(0, 0));
    float barHeight = 0;
    if (engine::Sprite* bar = engine::Sprite::create("bar_ingame_top.png")) {
        bar->setAnchorPoint(Vec2(0, 0));
        bar->setPosition(0, 0);
        addChild(bar, 0);
        setContentSize(bar->getContentSize());
        barHeight = bar->getContentSize().height;
    }
    // The order matters: addTimeBar and addButtons look up the plate by its tag, and
    // setTimerDisplayNumber places its labels from fillPosition_, which addTimeBar sets.
    addScorePlate(barHeight);
    addTimeBar();
    addButtons();
    setTimerDisplayNumber(totalTime_);
    return true;
}

void TopBar::addScorePlate(float barHeight) {
    engine::Sprite* plate = engine::Sprite::create("bar_ingame_score.png");
    if (!plate) return;
    // Anchored at the middle of its right edge, so x = width + 30 puts the left edge at 30.
    // setScore measures its slots leftwards from this same point.
    plate->setAnchorPoint(Vec2(1, 0.5f));
    plate->setPosition(plate->getContentSize().width + 30, barHeight / 2 + 2);
    addChild(plate, 0, kScorePlateTag);
}

void TopBar::addTimeBar() {
    Node* plate = getChildByTag(kScorePlateTag);
    float plateWidth = plate ? plate->getContentSize().width : 0;
    float plateY = plate ? truncated(plate->getPositionY()) : 0;
    // Set even when the bar's pictures fail to load, because the clock digits are placed from it.
    // It lies 11 points right of the plate's edge.
    fillPosition_ = Vec2(plateWidth + 41, plateY);
    if (engine::Sprite* frame = engine::Sprite::create("bar_ingame_time1.png")) {
        frame->setAnchorPoint(Vec2(0, 0.5f));
        frame->setPosition(fillPosition_);
        addChild(frame, 0);
    }
    if (engine::Sprite* fill = engine::Sprite::create(kTimeFillPicture)) {
        fill->setAnchorPoint(Vec2(0, 0.5f));
        fill->setPosition(fillPosition_);
        fillHeight_ = fill->getContentSize().height;
        addChild(fill, 0, kTimeFillTag);
    }
}

void TopBar::addButtons() {
    auto* pause = breathingButton("btn_pause.png", this, &TopBar::onPause);
    auto* help = breathingButton("btn_17.png", this, &TopBar::onHowToPlay);
    float pauseWidth = pause ? pause->getContentSize().width : 0;
    engine::Menu* menu = engine::Menu::create();
    if (pause) {
        pause->setPosition(0, 0);
        menu->addChild(pause, 0, kPauseButtonTag);
    }
    if (help) {
        help->setPosition(-pauseWidth / 2 - help->getContentSize().width / 2 - 5, 0);
        menu->addChild(help, 0, kHelpButtonTag);
    }
    Node* plate = getChildByTag(kScorePlateTag);
    menu->setPosition(pauseWidth / 2 + 520, plate ? truncated(plate->getPositionY()) : 0);
    addChild(menu, 0, kButtonMenuTag);
}

TopBarDelegate* TopBar::screen() const { return dynamic_cast<TopBarDelegate*>(getParent()); }

// --- the clock ---

void TopBar::restartTimer() { schedule(&TopBar::startTimer, kTickSeconds); }

void TopBar::startTimer(float) {
    remainTime_ = static_cast<float>(remainTime_ - 0.1);
    TopBarDelegate* delegate = screen();
    // At time-up the flags are cleared and the selectors unscheduled before onFinish is called, so
    // an onFinish that calls restartTimer keeps its new schedule. Nothing is redrawn on this tick.
    if (remainTime_ < 0) {
        if (delegate) delegate->hideWarning();
        warningShown_ = warningSoundPlayed_ = false;
        unscheduleAllSelectors();
        if (delegate) delegate->onFinish();
        return;
    }
    if (remainTime_ < kWarningMusicSeconds && !warningSoundPlayed_) {
        warningSoundPlayed_ = true;
        if (delegate) delegate->playWarningSound();
    }
    // The first tick below the limit asks the screen to show the borders; the ticks after it pulse
    // them.
    if (remainTime_ < kWarningSeconds) {
        if (!warningShown_) {
            warningShown_ = true;
            if (delegate) delegate->showWarning();
        } else {
            pulseBorders();
        }
    }
    redrawTimeBar();
    setTimerDisplayNumber(remainTime_);
}

void TopBar::pulseBorders() {
    Node* parent = getParent();
    if (!parent) return;
    // startTimer has already returned for a negative time, so the index stays within 0 to 9. With
    // 5.73 s left, 57 % 10 = 7 gives 255.
    unsigned char opacity = kBorderOpacity[static_cast<int>(remainTime_ * 10) % 10];
    for (int tag = kFirstBorderTag; tag < kFirstBorderTag + 4; ++tag) {
        if (Node* border = parent->getChildByTag(tag)) border->setOpacity(opacity);
    }
}

// Leaves totalTime_ as it is, so the bar still measures against the starting time. After time-up
// the clock is unscheduled, and restartTimer has to be called too.
void TopBar::remainTimeInc(float seconds) {
    remainTime_ += seconds;
    redrawTimeBar();
    setTimerDisplayNumber(remainTime_);
}

// 30 s left of 60 gives 8 + 126 x 0.5 = 71.
int TopBar::timeBarWidth() const {
    float ratio = totalTime_ > 0 ? remainTime_ / totalTime_ : 0;
    return static_cast<int>(kFillEnds + kFillSpan * ratio);
}

// Replaces the fill by a new sprite cut from the left part of the picture. Position and height are
// read from the old fill before it is removed.
void TopBar::redrawTimeBar() {
    if (Node* fill = getChildByTag(kTimeFillTag)) {
        fillPosition_ = fill->getPosition();
        fillHeight_ = fill->getContentSize().height;
        removeChildByTag(kTimeFillTag, true);
    }
    engine::Rect cut(0, 0, static_cast<float>(timeBarWidth()), truncated(fillHeight_));
    engine::Sprite* fill = engine::Sprite::create(kTimeFillPicture, cut);
    if (!fill) return;
    fill->setAnchorPoint(Vec2(0, 0.5f));
    fill->setPosition(fillPosition_);
    addChild(fill, 0, kTimeFillTag);
}

void TopBar::setTimerDisplayNumber(float seconds) {
    removeChildrenTagged(kFirstClockTag, kFirstClockTag + 3);
    int whole = static_cast<int>(seconds);
    struct Part {
        engine::Label* label;
        Vec2 offset;
    };
    // 83.4 s shows 1:23, from 83.4 / 60 = 1, 83 % 60 / 10 = 2 and 83 % 60 % 10 = 3.
    const Part parts[] = {
        {getNumberLabel(static_cast<int>(seconds / 60) % 10, kClockFontSize), Vec2(45, -2)},
        {engine::Label::create(":", kClockFont, kClockFontSize), Vec2(63, 0)},
        {getNumberLabel(whole % 60 / 10, kClockFontSize), Vec2(81, -2)},
        {getNumberLabel(whole % 60 % 10, kClockFontSize), Vec2(102, -2)},
    };
    int tag = kFirstClockTag;
    for (const Part& part : parts) {
        if (part.label) {
            part.label->setColor(kClockColour);
            part.label->setPosition(fillPosition_ + part.offset);
            addChild(part.label, 0, tag);
        }
        ++tag;
    }
}

// --- the score ---

void TopBar::setScore(float score) {
    removeChildrenTagged(kFirstScoreTag - 1, kLastScoreTag);
    Node* plate = getChildByTag(kScorePlateTag);
    Vec2 origin = plate ? plate->getPosition() : Vec2();
    auto slotCentre = [&origin](int slot) {
        return Vec2(origin.x - 30 - (180 - 20 * static_cast<float>(slot)), origin.y - 4);
    };

    // Finds the highest non-zero digit. For 1234.5 that is power 3 and first slot 5: the 1 in slot
    // 5, the separator in 6, then 2, 3 and 4 in 7 to 9.
    int power = kHighestScorePower;
    while (power >= 0 && digitOf(score, power) == 0) --power;
    // With no non-zero digit, a single zero stands in the last slot, under tag 21 = 30 - 9.
    if (power < 0) {
        if (engine::Sprite* zero = getNumberSprite(0)) {
            zero->setPosition(slotCentre(kScoreSlots - 1));
            addChild(zero, 0, kFirstScoreTag);
        }
        return;
    }
    for (int slot = firstSlotOfPower(power); slot < kScoreSlots; ++slot) {
        engine::Sprite* picture = nullptr;
        if (isSeparatorSlot(slot)) {
            picture = engine::Sprite::create("score_com.png");
        } else {
            // The power steps down on digit slots only, and before the null check, so a missing
            // picture leaves a gap without shifting the rest.
            picture = getNumberSprite(digitOf(score, power));
            --power;
        }
        if (!picture) continue;
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(slotCentre(slot));
        addChild(picture, 0, kLastScoreTag - slot);
    }
}

engine::Sprite* TopBar::getNumberSprite(int digit) {
    char file[16];
    std::snprintf(file, sizeof file, "score_%d.png", digit >= 1 && digit <= 9 ? digit : 0);
    return engine::Sprite::create(file);
}

engine::Label* TopBar::getNumberLabel(int digit, int size) {
    std::string text = digit >= 0 && digit <= 9 ? std::string(1, static_cast<char>('0' + digit)) : "x";
    return engine::Label::create(text, kClockFont, static_cast<float>(size));
}

// Both ends are included. The look-up repeats per tag, so several children sharing one are removed
// together.
void TopBar::removeChildrenTagged(int first, int last) {
    for (int tag = first; tag <= last; ++tag) {
        while (getChildByTag(tag)) removeChildByTag(tag, true);
    }
}

// --- the buttons ---

void TopBar::setPauseBtnEnable(bool enable) {
    // Acts on the whole menu, so the how-to-play button goes on and off with the pause button.
    if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(kButtonMenuTag))) menu->setTouchEnabled(enable);
}

void TopBar::onPause(engine::Ref*) { pushPauseBoard(false); }

void TopBar::onHowToPlay(engine::Ref*) { pushPauseBoard(true); }

void TopBar::pushPauseBoard(bool openOnHowToPlay) {
    TopBarDelegate* delegate = screen();
    if (!delegate) {
        engine::log("TopBar: no play screen to pause");
        return;
    }
    delegate->pauseWarningSound();
    engine::Layer* board = delegate->createPauseBoard(openOnHowToPlay);
    if (!board) {
        engine::log("TopBar: the play screen gave no pause board");
        return;
    }
    ScreenScene::push(board, ScreenScene::Transition::fade(1.0f));
}
