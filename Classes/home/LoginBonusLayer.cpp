#include "home/LoginBonusLayer.h"

#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/DailyBonus.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "engine/actions/Actions.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/base/String.h"
#include "home/LoginBonusLayerDelegate.h"

using namespace engine;

namespace {

// Scaling works about the anchor, so the board and the bubble grow out of a point three quarters
// along their bottom edge, not out of their centre.
const Vec2 kBoardAnchor(0.75f, 0);
constexpr float kBoardRise = 70;
constexpr float kTitleSize = 35;
constexpr float kTitleDrop = 70;
constexpr float kFooterSize = 26;
constexpr float kFooterMargins = 210;
constexpr float kFooterRise = 95;
constexpr float kThanksDrop = 130;
constexpr float kRewardMargins = 100;
constexpr float kRewardRise = 130;
constexpr float kAmountSize = 45;
constexpr float kItemTitleSize = 32;
constexpr float kMascotDrop = 200;
constexpr float kButtonGap = 20;
constexpr float kCaptionSize = 45;
constexpr float kButtonDelay = 0.3f;

// The calendar: days 1 to 4 in the first row, 5 to 7 in a second one shifted right and down.
constexpr int kDaysInFirstRow = 4;
constexpr float kSecondRowShiftX = 62;
constexpr float kSecondRowShiftY = 132;
constexpr float kCellLeft = 60;
constexpr float kCellTop = 140;
constexpr float kLockLeft = 125;
constexpr float kLockTop = 170;
// The glow is placed for the cells' designed size, whatever the pictures measure.
constexpr float kDesignedCell = 122;

constexpr float kRevealDelay = 0.3f;
constexpr float kRevealFade = 0.1f;
constexpr float kTodayGlowScale = 0.8f;
constexpr float kLockOpenDuration = 0.2f;
constexpr float kLockOpenScale = 1.7f;
constexpr float kBoardFoldDelay = 0.1f;

// The column counts from 0 within its row. shiftY is measured downwards, since the cell code
// subtracts it from the board's height.
struct CellPlace {
    int column;
    float shiftX;
    float shiftY;
};

// Day 4 is column 3 of the first row; day 5 is 5 - 1 - 4 = column 0 of the second, moved 62 right
// and 132 down.
CellPlace cellPlaceOf(int day) {
    if (day <= kDaysInFirstRow) return {day - 1, 0, 0};
    return {day - 1 - kDaysInFirstRow, kSecondRowShiftX, kSecondRowShiftY};
}

// The pattern takes the day first and the language second: day 3 in "en" turns
// "login_day%d_%s.png" into "login_day3_en.png". Without a known language the English pictures are
// used.
std::string dayPicture(const char* pattern, int day) {
    const char* language = getRequestLanguage();
    return String::createWithFormat(pattern, day, language ? language : "en")->getString();
}

// The height of 0 lets the label grow with its wrapped text, so callers can place it by its
// content height. The result may be null, and callers test it before use.
Label* brownText(const std::string& text, const char* font, float size, float width) {
    Label* label = Label::create(text, font, size, Size(width, 0), TextHAlignment::Center, TextVAlignment::Center);
    if (label) label->setColor(CustomUtilities::getBrownColor());
    return label;
}

}  // namespace

LoginBonusLayer* LoginBonusLayer::create(int day, int rewardType, int amount) {
    auto* popup = new LoginBonusLayer();
    // A failed init() deletes the half-built popup here, before it reaches the autorelease pool,
    // so the caller gets null and has nothing to release.
    if (!popup->init(day, rewardType, amount)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

LoginBonusLayer::~LoginBonusLayer() { delegate_ = nullptr; }

bool LoginBonusLayer::init(int day, int rewardType, int amount) {
    if (!Layer::init()) return false;
    // Stored before any part is built, because the day cells and the reward text read these
    // fields.
    day_ = day;
    rewardType_ = rewardType;
    amount_ = amount;
    // The order counts: the button is placed from the board's position, so the board has to exist
    // first. The first part that fails ends the build and makes create() return null.
    if (!CustomUtilities::addDimmedWindow(this) || !addCalendarBoard() || !addRewardBubble() || !addMascot() || !addRewardButton()) return false;
    // Starts the opening. The mascot's callback sets off everything after it, so without this call
    // the board and the button would stay at scale 0.
    LumoraAnimation::loginBonusLayerVozidPopoutWithObject(
        mascot_, CallFuncN::create(this, &LoginBonusLayer::didShowZizoVozidCallback), 0);
    return true;
}

bool LoginBonusLayer::addCalendarBoard() {
    Size window = Director::getInstance()->getWinSize();
    Sprite* board = Sprite::create(kBoardPicture);
    if (!board) return false;
    const Size& size = board->getContentSize();
    board->setAnchorPoint(kBoardAnchor);
    board->setPosition(window.width / 2 + size.width / 4, window.height / 2 + kBoardRise - size.height / 2);
    board->setScale(0);
    addChild(board, 0, kTagBoard);

    if (Label* title = Label::create(getStringWithKey("LOGIN_BONUS"), kTextFont, kTitleSize, Size(size.width, 0),
                                     TextHAlignment::Center, TextVAlignment::Center)) {
        title->setColor(CustomUtilities::getOrangeColor());
        title->setPosition(size.width / 2, size.height - title->getContentSize().height / 2 - kTitleDrop);
        board->addChild(title);
    }
    SpriteBatchNode* locks = SpriteBatchNode::create(kLockPicture);
    SpriteBatchNode* boxes = SpriteBatchNode::create(kDayBoxPicture);
    if (!locks || !boxes) return false;
    locks->setPosition(0, 0);
    boxes->setPosition(0, 0);
    board->addChild(locks, ScreenLayers::kZOrderFront, kTagLockLayer);
    board->addChild(boxes, 1, kTagBoxLayer);
    addDayCells(board);

    if (Label* footer = brownText(getStringWithKey("LOGIN_BONUS_TITLE"), kTextFont, kFooterSize,
                                  size.width - kFooterMargins)) {
        footer->setPosition(size.width / 2, footer->getContentSize().height / 2 + kFooterRise);
        board->addChild(footer);
    }
    return true;
}

void LoginBonusLayer::addDayCells(Sprite* board) {
    for (int day = DailyBonus::kFirstDay; day <= DailyBonus::kLastDay; ++day) addDayCell(board, day);
}

// A day to come shows grey under a lock, a past day in colour in its box; today is both,
// with the colour hidden until the calendar has popped in. A day outside the calendar
// leaves no cell marked as today.
void LoginBonusLayer::addDayCell(Sprite* board, int day) {
    const Size& boardSize = board->getContentSize();
    const CellPlace place = cellPlaceOf(day);
    const bool isToday = day == day_;
    // With day_ 3, days 3 to 7 get a grey picture and a lock, and days 1 to 3 a box and a coloured
    // picture. A day_ of 0 locks the whole calendar, and 8 shows it all in colour.
    if (day >= day_) {
        if (Sprite* grey = Sprite::create(dayPicture("login_g_day%d_%s.png", day))) {
            const Size& size = grey->getContentSize();
            // For a picture 122 wide, day 6 is column 1 of the second row: x = 61 + 60 + 62 + 122
            // = 305.
            grey->setPosition(size.width / 2 + kCellLeft + place.shiftX + place.column * size.width,
                              boardSize.height - size.height / 2 - kCellTop - place.shiftY);
            board->addChild(grey, 0);
            auto* locks = static_cast<SpriteBatchNode*>(board->getChildByTag(kTagLockLayer));
            Sprite* lock = Sprite::createWithTexture(locks->getTexture());
            const float lockWidth = lock->getContentSize().width;
            // The column step and the height come from the grey picture, not from the lock, so the
            // locks keep the spacing of the cells whatever their own size.
            lock->setPosition(lockWidth / 2 + kLockLeft + place.shiftX + place.column * size.width,
                              boardSize.height - size.height / 2 - kLockTop - place.shiftY);
            locks->addChild(lock, 0, isToday ? kTagTodayLock : Node::kInvalidTag);
        }
    }
    if (day > day_) return;
    auto* boxes = static_cast<SpriteBatchNode*>(board->getChildByTag(kTagBoxLayer));
    Sprite* box = Sprite::createWithTexture(boxes->getTexture());
    const Size& boxSize = box->getContentSize();
    Vec2 at(boxSize.width / 2 + kCellLeft + place.shiftX + place.column * boxSize.width,
            boardSize.height - boxSize.height / 2 - kCellTop - place.shiftY);
    box->setPosition(at);
    boxes->addChild(box, 2, isToday ? kTagTodayBox : Node::kInvalidTag);
    Sprite* colour = Sprite::create(dayPicture("login_day%d_%s.png", day));
    if (colour) {
        colour->setPosition(at);
        board->addChild(colour, 4, isToday ? kTagTodayPicture : Node::kInvalidTag);
    }
    // Past days are complete here. For today the box, the picture and the glow start invisible,
    // and didShowBubbleCallback() finds them by tag to reveal them.
    if (!isToday) return;
    box->setOpacity(0);
    if (colour) colour->setOpacity(0);
    if (Sprite* glow = Sprite::create(kGlowPicture)) {
        glow->setPosition(kDesignedCell / 2 + kCellLeft + place.shiftX + place.column * kDesignedCell,
                          boardSize.height - kDesignedCell / 2 - kCellTop - place.shiftY);
        glow->setOpacity(0);
        glow->setScale(0);
        board->addChild(glow, 3, kTagTodayGlow);
    }
}

// The bubble takes the calendar's picture, anchor and place, so it seems to replace the calendar
// when the first press pops it out. Until then it stays at scale 0.
bool LoginBonusLayer::addRewardBubble() {
    Size window = Director::getInstance()->getWinSize();
    Sprite* bubble = Sprite::create(kBoardPicture);
    if (!bubble) return false;
    const Size& size = bubble->getContentSize();
    bubble->setAnchorPoint(kBoardAnchor);
    bubble->setPosition(window.width / 2 + size.width / 4, window.height / 2 + kBoardRise - size.height / 2);
    bubble->setScale(0);
    addChild(bubble, 0, kTagRewardBubble);

    if (Label* thanks = brownText(getStringWithKey("THANKS_LOGIN"), kTextFont, kFooterSize,
                                  size.width - kRewardMargins)) {
        thanks->setPosition(size.width / 2, size.height - kThanksDrop);
        bubble->addChild(thanks);
    }
    if (Sprite* glow = Sprite::create(kGlowPicture)) {
        glow->setPosition(size.width / 2, size.height / 2);
        glow->setOpacity(0);
        glow->setScale(0);
        bubble->addChild(glow, 0, kTagBubbleGlow);
    }
    addRewardIconAndText(bubble);
    return true;
}

// A reward type outside 1 to 3 (a bonus day whose reward the answer did not name, on an
// owner with no earlier one) shows neither icon nor text.
void LoginBonusLayer::addRewardIconAndText(Sprite* bubble) {
    std::string icon;
    std::string text;
    const char* font = kNumberFont;
    float fontSize = kAmountSize;
    switch (rewardType_) {
        case DailyBonus::kRewardCoins:
        case DailyBonus::kRewardGems:
            icon = rewardType_ == DailyBonus::kRewardCoins ? "icn_itemcredit.png" : "icn_itemgem.png";
            text = String::createWithFormat("x%d", amount_)->getString();
            break;
        // For an item amount_ is its id, not a count: id 2 gives "icn_item02.png" and the title
        // key "CGD_TITLE_2", while the "x 1" in the text is fixed.
        case DailyBonus::kRewardItem: {
            icon = String::createWithFormat("icn_item0%d.png", amount_)->getString();
            std::string titleKey = String::createWithFormat("%s%d", "CGD_TITLE_", amount_)->getString();
            text = formatStringWithKey("%s x 1", "s", getStringWithKey(titleKey.c_str()));
            font = kTextFont;
            fontSize = kItemTitleSize;
            break;
        }
        default:
            return;
    }
    const Size& size = bubble->getContentSize();
    if (Sprite* picture = Sprite::create(icon)) {
        picture->setPosition(size.width / 2, size.height / 2);
        bubble->addChild(picture);
    }
    if (Label* label = brownText(text, font, fontSize, size.width - kRewardMargins)) {
        label->setPosition(size.width / 2, label->getContentSize().height / 2 + kRewardRise);
        bubble->addChild(label);
    }
}

bool LoginBonusLayer::addMascot() {
    Size window = Director::getInstance()->getWinSize();
    Sprite* mascot = Sprite::create(kMascotPicture);
    if (!mascot) return false;
    mascot->setPosition(window.width - mascot->getContentSize().width / 2, window.height / 2 - kMascotDrop);
    // Invisible until the opening that init() starts once all parts are built.
    mascot->setOpacity(0);
    addChild(mascot);
    mascot_ = mascot;
    return true;
}

bool LoginBonusLayer::addRewardButton() {
    Size window = Director::getInstance()->getWinSize();
    CustomMenuItemSprite* button =
        CustomMenuItemSprite::create(Sprite::create(kButtonPicture), nullptr, this, &LoginBonusLayer::onConfirmClick);
    if (!button) return false;
    const Size& size = button->getContentSize();
    // The board's anchor lies on its bottom edge, so its y is that edge, even while its scale is
    // 0. With the edge at 300 and a button 80 high, the button's centre is at 300 - 40 - 20 = 240.
    // Changing the anchor's y would move the button too.
    const float boardBottom = board()->getPositionY();
    button->setPosition(window.width / 2, boardBottom - size.height / 2 - kButtonGap);
    button->setScale(0);
    button->setTag(kTagRewardButton);
    if (Label* caption = Label::create(getStringWithKey("GET_REWARD"), kTextFont, kCaptionSize)) {
        caption->setColor(CustomUtilities::getWhiteColor());
        caption->setPosition(size.width / 2, size.height / 2);
        button->addChild(caption, 0, kTagButtonCaption);
    }
    Menu* menu = Menu::create({button});
    // At the origin, so that the button's position, worked out in the popup's coordinates, also
    // holds inside the menu.
    menu->setPosition(0, 0);
    // Served before the buttons of the screen below, which the popup does not cover for touches.
    menu->setHandlerPriority(BaseAlertLayer::kButtonsPriority);
    addChild(menu, 0, kTagMenu);
    return true;
}

// --- the opening ---

void LoginBonusLayer::didShowZizoVozidCallback(Node*) {
    LumoraAnimation::bubblePopoutWithObject(board(), CallFuncN::create(this, &LoginBonusLayer::didShowBubbleCallback),
                                            0);
    LumoraAnimation::jellyAnimationWithObject(
        getConfirmItem(), CallFuncN::create(this, &LoginBonusLayer::didShowButtonCallback), kButtonDelay);
}

void LoginBonusLayer::didShowButtonCallback(Node* button) { LumoraAnimation::pombleAnimationWithObject(button); }

// Turns today's cell from grey to colour. Each part is looked up and skipped when absent, because
// its picture may not have loaded or the day may lie outside the calendar.
void LoginBonusLayer::didShowBubbleCallback(Node*) {
    if (Node* glow = board()->getChildByTag(kTagTodayGlow))
        LumoraAnimation::shineAnimationWithObject(glow, kTodayGlowScale, kRevealDelay);
    if (Node* box = childOfLayer(kTagBoxLayer, kTagTodayBox))
        LumoraAnimation::fadeInWithObject(box, nullptr, kRevealFade, kRevealDelay);
    if (Node* picture = board()->getChildByTag(kTagTodayPicture))
        LumoraAnimation::fadeInWithObject(picture, nullptr, kRevealFade, kRevealDelay);
    if (Node* lock = childOfLayer(kTagLockLayer, kTagTodayLock)) {
        // The lock waits as long as the box and the picture do, then fades out while growing to
        // 1.7 times its size, so it opens as the colour appears. It stays on the board, invisible.
        lock->runAction(Sequence::create({DelayTime::create(kRevealDelay),
                                          Spawn::create({FadeOut::create(kLockOpenDuration),
                                                         ScaleBy::create(kLockOpenDuration, kLockOpenScale)})}));
    }
}

// The boxes and locks hang in the batch nodes, not directly on the board, so the search goes
// through the batch first. A missing batch or child gives null.
Node* LoginBonusLayer::childOfLayer(int layerTag, int tag) const {
    Node* layer = board()->getChildByTag(layerTag);
    return layer ? layer->getChildByTag(tag) : nullptr;
}

// --- the two presses ---

void LoginBonusLayer::onConfirmClick(Ref*) {
    Node* calendar = board();
    calendar->setScale(0);
    LumoraAnimation::scaleToZeroWithObject(calendar, nullptr, kBoardFoldDelay);
    // Used without a null test, like the calendar and the button, because init() fails when one of
    // them cannot be made. The glow and the caption are optional and are tested.
    Node* bubble = getChildByTag(kTagRewardBubble);
    LumoraAnimation::bubblePopoutWithObject(bubble, nullptr, 0);
    if (Node* glow = bubble->getChildByTag(kTagBubbleGlow)) LumoraAnimation::shineAnimationWithObject(glow, 1.0f, 0);
    // From here on the same button calls onNextClick(), so the reward is revealed by one press and
    // the popup closed by another.
    getConfirmItem()->setTarget(this, &LoginBonusLayer::onNextClick);
    if (Label* caption = getConfirmLabel()) caption->setString(getStringWithKey("NEXT"));
    isRewardShown_ = true;
}

void LoginBonusLayer::onNextClick(Ref*) {
    // The popup does not remove itself: without a delegate the press has no effect and the popup
    // stays on screen.
    if (delegate_) delegate_->loginBonusLayerDidClickClose();
}

MenuItem* LoginBonusLayer::getConfirmItem() const {
    Node* menu = getChildByTag(kTagMenu);
    // The cast relies on addRewardButton() giving this tag to the menu item it puts in the menu.
    return menu ? static_cast<MenuItem*>(menu->getChildByTag(kTagRewardButton)) : nullptr;
}

// Null when the caption could not be made while building; the button then works without text.
Label* LoginBonusLayer::getConfirmLabel() const {
    MenuItem* item = getConfirmItem();
    return item ? static_cast<Label*>(item->getChildByTag(kTagButtonCaption)) : nullptr;
}
