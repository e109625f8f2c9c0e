#include "core/BaseCommonBoardLayer.h"

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/DayNightBackdrop.h"
#include "core/AppNotifications.h"
#include "core/Fonts.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/pictures/Sprite.h"

using namespace engine;

namespace {

constexpr const char* kBackPicture = "btn_back.png";
constexpr const char* kBoardPicture = "table_setting.png";
constexpr const char* kLeftMascotPicture = "zizo2.png";
constexpr const char* kRightMascotPicture = "vozid2.png";
constexpr const char* kFont = Fonts::kCaption;
constexpr float kBackCaptionSize = 35;
constexpr float kTitleSize = 50;
const Size kTitleBox(550, 100);
constexpr int kBoardZOrder = 1;
constexpr int kMascotZOrder = ScreenLayers::kZOrderFront;
constexpr float kMascotScale = 0.7f;
constexpr float kBoardEntryDelay = 0.2f;

}  // namespace

BaseCommonBoardLayer* BaseCommonBoardLayer::create() { return createAutoreleased<BaseCommonBoardLayer>(); }

BaseCommonBoardLayer::BaseCommonBoardLayer() = default;

BaseCommonBoardLayer::~BaseCommonBoardLayer() {
    safeRelease(backButton_);
    safeRelease(content_);
    NotificationCenter::getInstance()->removeObserver(this, AppNotifications::kAppDidBecomeActive);
}

bool BaseCommonBoardLayer::init() {
    if (!Layer::init()) return false;
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref*) { appDidBecomeActive(); }, AppNotifications::kAppDidBecomeActive);
    backdrop_ = std::make_unique<DayNightBackdrop>(DayNightBackdrop::boardScreenSettings());
    if (!backdrop_->build(this)) log("BaseCommonBoardLayer: the board screen shows no sky");
    if (!addBackButton() || !addBoard()) return false;
    addMascots();
    startEntryMotions();
    return true;
}

bool BaseCommonBoardLayer::addBackButton() {
    backButton_ =
        CustomMenuItemSprite::create(Sprite::create(kBackPicture), nullptr, this, &BaseCommonBoardLayer::onBackClick);
    if (!backButton_) return false;
    // Keeps backButton_ valid for as long as this layer lives, whatever becomes of the menu that
    // holds it.
    backButton_->retain();
    const Size win = Director::getInstance()->getWinSize();
    const Size& size = backButton_->getContentSize();
    backButton_->setScale(0);
    // The left edge is 10 from the window's left border and the top edge 20 below its top: a
    // button of 120 by 80 in a window 960 high is placed at (70, 900).
    backButton_->setPosition(size.width / 2 + 10, win.height - size.height / 2 - 20);
    Label* caption = Label::create("", kFont, kBackCaptionSize);
    caption->setColor(Color3B::white());
    caption->setPosition(size.width / 2, size.height / 2);
    backButton_->addChild(caption, 0, kTagBackCaption);
    Menu* menu = Menu::create({backButton_});
    menu->setPosition(0, 0);
    addChild(menu, kBoardZOrder, kTagBackMenu);
    return true;
}

bool BaseCommonBoardLayer::addBoard() {
    Sprite* board = Sprite::create(kBoardPicture);
    if (!board) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Size& size = board->getContentSize();
    board->setScale(0);
    board->setPosition(win.width / 2, win.height - size.height / 2 - 120);
    addChild(board, kBoardZOrder, kTagBoard);

    Label* title = Label::create("", kFont, kTitleSize, kTitleBox, TextHAlignment::Center);
    title->setColor(CustomUtilities::getWhiteColor());
    board->addChild(title, 0, kTagTitle);

    content_ = Layer::create();
    content_->retain();
    // 90 and 155 come off the whole width and height, so a board of 700 by 900 gives a content
    // area of 610 by 745.
    content_->setContentSize(Size(size.width - 90, size.height - 155));
    content_->setPosition(44, 36);
    board->addChild(content_, 0, kTagContent);
    return true;
}

void BaseCommonBoardLayer::addMascots() {
    const Size win = Director::getInstance()->getWinSize();
    struct Mascot {
        const char* picture;
        int tag;
        Vec2 anchor;
        Vec2 position;
    };
    // The anchors are the outer lower corners: the left mascot stands 20 below the window's lower
    // edge, and the right one ends 10 short of the right border.
    const Mascot mascots[] = {{kLeftMascotPicture, kTagLeftMascot, Vec2(0, 0), Vec2(0, -20)},
                              {kRightMascotPicture, kTagRightMascot, Vec2(1, 0), Vec2(win.width - 10, 0)}};
    for (const Mascot& m : mascots) {
        Sprite* mascot = Sprite::create(m.picture);
        if (!mascot) {
            log("BaseCommonBoardLayer: no mascot %s", m.picture);
            continue;
        }
        mascot->setAnchorPoint(m.anchor);
        mascot->setPosition(m.position);
        mascot->setScale(kMascotScale);
        mascot->setOpacity(0);
        addChild(mascot, kMascotZOrder, m.tag);
    }
}

void BaseCommonBoardLayer::startEntryMotions() {
    LumoraAnimation::jellyAnimationWithObject(backButton_, LumoraAnimation::breatheWhenDone(), 0);
    LumoraAnimation::scaleToOriginalWithObject(getBoard(), nullptr, kBoardEntryDelay);
    // A mascot whose picture could not be loaded has no node under its tag, hence the check.
    for (int tag : {kTagLeftMascot, kTagRightMascot})
        if (Node* mascot = getChildByTag(tag)) LumoraAnimation::jumpUpAnimatedWithObject(mascot, nullptr, 0);
}

Sprite* BaseCommonBoardLayer::getBoard() const { return static_cast<Sprite*>(getChildByTag(kTagBoard)); }

void BaseCommonBoardLayer::setBackButtonText(const char* text) {
    static_cast<Label*>(backButton_->getChildByTag(kTagBackCaption))->setString(text ? text : "");
}

void BaseCommonBoardLayer::setTitleText(const char* text) {
    Sprite* board = getBoard();
    auto* title = static_cast<Label*>(board->getChildByTag(kTagTitle));
    title->setString(text ? text : "");
    const Size& boardSize = board->getContentSize();
    // Placed after setString because the label's height enters the sum: a title 100 high on a
    // board 900 high gets its centre at 900 - 50 - 30 = 820.
    title->setPosition(boardSize.width / 2, boardSize.height - title->getContentSize().height / 2 - 30);
}

void BaseCommonBoardLayer::onBackClick(Ref* sender) { backDidClicked(sender); }

void BaseCommonBoardLayer::backDidClicked(Ref*) {}

// Reaches only menus that are direct children of this layer, such as the back button's; a menu
// inside the board or content_ keeps its state.
void BaseCommonBoardLayer::disableAllBtns() {
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setTouchEnabled(false);
}

// Turns on each direct menu, including one that was already off before disableAllBtns.
void BaseCommonBoardLayer::enableAllBtns() {
    for (Node* child : getChildren())
        if (auto* menu = dynamic_cast<Menu*>(child)) menu->setTouchEnabled(true);
}

void BaseCommonBoardLayer::appDidBecomeActive() {
    runAction(Sequence::create({DelayTime::create(1.0f), CallFunc::create(this, &BaseCommonBoardLayer::switchBackground)}));
}

void BaseCommonBoardLayer::switchBackground() {
    if (backdrop_) backdrop_->switchBackground();
}

// False means night or no backdrop at all.
bool BaseCommonBoardLayer::isDay() const { return backdrop_ && backdrop_->isDay(); }

// Runs when the layer leaves the stage, so the detaching does not wait for the destructor.
void BaseCommonBoardLayer::onExit() {
    pending_.detachAll();
    Layer::onExit();
}
