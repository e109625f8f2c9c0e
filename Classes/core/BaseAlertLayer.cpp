/*
 * Builds a message box as a tree of tagged children, with the labels and the button menu inside
 * the box. init creates the box at scale 0 with empty labels, the setters fill and place them, and
 * onEnter starts the motions that bring the box into view. The getters find the parts by tag, so
 * they and the setters need a successful init. Presses go to delegate_ if one is set. The two
 * CustomUtilities functions at the end return boxes already filled for connection and server
 * failures.
 */
#include "core/BaseAlertLayer.h"

#include <cstring>

#include "core/BaseAlertLayerDelegate.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"

using namespace engine;

namespace {
constexpr float kTitleSize = 40;
constexpr float kContentSize = 32;
constexpr float kErrorCodeSize = 25;
// Taken off the box's width as a whole, which leaves 70 on each side of the centred content.
constexpr float kContentMargins = 140;
constexpr float kTitleTopGap = 30;
constexpr float kContentDrop = 45;
constexpr float kErrorCodeRightGap = 70;
constexpr float kErrorCodeBottomGap = 35;
constexpr float kCloseOverhang = 10;
constexpr float kCloseEntryDelay = 0.2f;

constexpr const char* kNoStatusCode = "-1";

const char* orEmpty(const char* text) { return text ? text : ""; }
}  // namespace

BaseAlertLayer* BaseAlertLayer::create() { return createAutoreleased<BaseAlertLayer>(); }

BaseAlertLayer::~BaseAlertLayer() { delegate_ = nullptr; }

bool BaseAlertLayer::init() {
    if (!Layer::init()) return false;
    return CustomUtilities::addDimmedWindow(this) && addPopoutBox();
}

bool BaseAlertLayer::addPopoutBox() {
    Sprite* box = Sprite::create(kBoxPicture);
    if (!box) return false;
    Size window = Director::getInstance()->getWinSize();
    box->setPosition(window.width / 2, window.height / 2);
    box->setScale(0);
    addChild(box, 0, kTagPopoutBox);
    addLabels(box);
    return addCloseButton(box);
}

void BaseAlertLayer::addLabels(Sprite* box) {
    const Size& size = box->getContentSize();

    // The labels get no position here: the setters place them once the text, and with it the
    // label's size, is known.
    Label* title = Label::create("", kTextFont, kTitleSize);
    title->setColor(CustomUtilities::getWhiteColor());
    box->addChild(title, 0, kTagTitleLabel);

    Label* content = Label::create("", kTextFont, kContentSize, Size(size.width - kContentMargins, 0),
                                   TextHAlignment::Center, TextVAlignment::Center);
    content->setColor(CustomUtilities::getBrownColor());
    box->addChild(content, 0, kTagContentLabel);

    Label* code = Label::create("", kErrorCodeFont, kErrorCodeSize, Size(size.width / 2, 0), TextHAlignment::Right,
                                TextVAlignment::Center);
    code->setColor(CustomUtilities::getLightGrayColor());
    box->addChild(code, 0, kTagErrorCodeLabel);
}

bool BaseAlertLayer::addCloseButton(Sprite* box) {
    CustomMenuItemSprite* close =
        CustomMenuItemSprite::create(Sprite::create(kClosePicture), nullptr, this, &BaseAlertLayer::onCloseClick);
    if (!close) return false;
    const Size& boxSize = box->getContentSize();
    const Size& crossSize = close->getContentSize();
    // The cross sticks out of the box by 10 at the top and the right. With a box 500 wide and a
    // cross 60 wide, x is 500 - 30 + 10 = 480, so the right edge lies at 510.
    close->setPosition(boxSize.width - crossSize.width / 2 + kCloseOverhang,
                       boxSize.height - crossSize.height / 2 + kCloseOverhang);
    close->setScale(0);
    close->setTag(kTagCloseButton);
    Menu* menu = Menu::create({close});
    // At (0, 0) the menu adds no offset, so the cross's position counts in the box's own
    // coordinates.
    menu->setPosition(0, 0);
    menu->setHandlerPriority(kButtonsPriority);
    box->addChild(menu, 0, kTagMenu);
    return true;
}

// --- texts ---

void BaseAlertLayer::setTitleText(const char* text) {
    Label* title = getTitleLabel();
    const Size& box = getPopoutBox()->getContentSize();
    title->setString(orEmpty(text));
    // The label's height is read after setString, since the new text can change it. A label 40
    // high in a box 400 high gets its centre at 400 - 20 - 30 = 350, which keeps its top edge 30
    // below the box's.
    title->setPosition(box.width / 2, box.height - title->getContentSize().height / 2 - kTitleTopGap);
}

void BaseAlertLayer::setContentText(const char* text) { placeContentText(text, kContentDrop); }

// A subclass that overrides setContentText can call this with another drop. y grows upwards, so a
// larger drop puts the text lower.
void BaseAlertLayer::placeContentText(const char* text, float dropBelowCentre) {
    Label* content = getContentLabel();
    const Size& box = getPopoutBox()->getContentSize();
    content->setString(orEmpty(text));
    content->setPosition(box.width / 2, box.height / 2 - dropBelowCentre);
}

void BaseAlertLayer::setErrorCode(const char* text) {
    Label* code = getErrorCodeLabel();
    const Size& box = getPopoutBox()->getContentSize();
    code->setString(orEmpty(text));
    const Size& size = code->getContentSize();
    // x keeps the label's right edge 70 inside the box. y takes the full height, not half of it: a
    // label 30 high has its centre at 65 and its lower edge at 50.
    code->setPosition(box.width - size.width / 2 - kErrorCodeRightGap, size.height + kErrorCodeBottomGap);
}

// --- children ---

Sprite* BaseAlertLayer::getPopoutBox() const { return static_cast<Sprite*>(getChildByTag(kTagPopoutBox)); }

Label* BaseAlertLayer::getTitleLabel() const {
    return static_cast<Label*>(getPopoutBox()->getChildByTag(kTagTitleLabel));
}

Label* BaseAlertLayer::getContentLabel() const {
    return static_cast<Label*>(getPopoutBox()->getChildByTag(kTagContentLabel));
}

Menu* BaseAlertLayer::getMenu() const { return static_cast<Menu*>(getPopoutBox()->getChildByTag(kTagMenu)); }

Label* BaseAlertLayer::getErrorCodeLabel() const {
    return static_cast<Label*>(getPopoutBox()->getChildByTag(kTagErrorCodeLabel));
}

// --- stage and presses ---

void BaseAlertLayer::onEnter() {
    // The box and the cross were both built at scale 0 and would stay unseen without these
    // motions. The cross is inside the box, so the box's scale applies to it too.
    LumoraAnimation::scaleToOriginalWithObject(getPopoutBox(), nullptr, 0);
    LumoraAnimation::jellyAnimationWithObject(getMenu()->getChildByTag(kTagCloseButton),
                                              LumoraAnimation::breatheWhenDone(), kCloseEntryDelay);
    Layer::onEnter();
}

void BaseAlertLayer::onCloseClick(Ref*) {
    // The receiver usually removes this box; it must outlive the call.
    RefHolder hold(this);
    if (delegate_) delegate_->baseAlertLayerDidClickClose(this);
}

void BaseAlertLayer::onChoiceButtonClick(Ref* sender) {
    RefHolder hold(this);
    if (delegate_) delegate_->horizontalButtonsAlertDidClickButton(static_cast<Node*>(sender), this);
}

// Declared with the shared utilities, which every screen reaches for; built here, beside the
// box, so that the utilities the box takes its colours from need nothing of the box.
BaseAlertLayer* CustomUtilities::noConnectionAlert(const char* code) {
    BaseAlertLayer* alert = BaseAlertLayer::create();
    if (!alert) return nullptr;
    // strcmp must not be given null, so a missing code becomes empty text and takes the server
    // error branch. "-1" shows the no-connection text and leaves the error code label empty, while
    // "503" shows the server error text with 503 as its code.
    const char* shownCode = code ? code : "";
    alert->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    if (std::strcmp(shownCode, kNoStatusCode) == 0) {
        alert->setContentText(getStringWithKey("ALERT_NO_CONNECTION"));
    } else {
        alert->setContentText(getStringWithKey("ALERT_SERVER_ERROR"));
        alert->setErrorCode(shownCode);
    }
    alert->setPosition(0, 0);
    return alert;
}

BaseAlertLayer* CustomUtilities::refusedAnswerAlert(const char* message, const char* status) {
    BaseAlertLayer* alert = BaseAlertLayer::create();
    if (!alert) return nullptr;
    alert->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    // The message is shown as it comes, not looked up as a localization key like the title.
    alert->setContentText(message ? message : "");
    alert->setErrorCode(status ? status : "");
    alert->setPosition(0, 0);
    return alert;
}
