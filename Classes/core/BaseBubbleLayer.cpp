/*
 * Builds the mascot and its speech bubble out of sight, then shows them in two stages.
 * initWithBubbleSize adds the dimmed window, the mascot and the bubble with its message and
 * buttons, and gives up at the first part that fails. onEnter starts only the mascot's jump; the
 * callback handed to that motion then brings in the bubble and its buttons. Presses go to
 * delegate_ if one is set, and the bubble stays until someone else removes it.
 */
#include "core/BaseBubbleLayer.h"

#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayerDelegate.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/LumoraAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"

using namespace engine;

namespace {
// The mascot's anchor sits above its centre, so it stands 0.11 of its height lower.
const Vec2 kMascotAnchor(0.5f, 0.61f);
// The bubble grows out of this point, a quarter of the way along its lower edge.
const Vec2 kBubbleAnchor(0.25f, 0);
constexpr float kBubbleRise = 130;
constexpr float kMessageSize = 32;
constexpr float kMessageMarginsX = 130;
constexpr float kMessageMarginsY = 50;
constexpr float kMessageRise = 30;
constexpr float kCloseInset = 20;
constexpr float kConfirmRightInset = 50;
constexpr float kConfirmBottomInset = 40;
constexpr float kCaptionSize = 45;
constexpr float kConfirmEntryDelay = 0.2f;
constexpr float kCloseEntryDelay = 0.3f;

const char* orEmpty(const char* text) { return text ? text : ""; }
}  // namespace

BaseBubbleLayer* BaseBubbleLayer::create(BubbleSize size, const char* message, const char* buttonText) {
    auto* bubble = new BaseBubbleLayer();
    if (!bubble->initWithBubbleSize(size, message, buttonText)) {
        // The object has not been autoreleased yet, so a failed one has no other owner and is
        // deleted here.
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

BaseBubbleLayer::~BaseBubbleLayer() { delegate_ = nullptr; }

bool BaseBubbleLayer::initWithBubbleSize(BubbleSize /*size: one size only*/, const char* message,
                                         const char* buttonText) {
    if (!Layer::init()) return false;
    return CustomUtilities::addDimmedWindow(this) && addMascot() && addBubble(message, buttonText);
}

bool BaseBubbleLayer::addMascot() {
    mascot_ = Sprite::create(kMascotPicture);
    if (!mascot_) return false;
    const Size& size = mascot_->getContentSize();
    mascot_->setOpacity(0);
    // With a mascot 200 high, the anchor is 122 above its lower edge and is placed at y 100, so
    // the lowest 22 lie below the window's edge.
    mascot_->setPosition(size.width / 2, size.height / 2);
    mascot_->setAnchorPoint(kMascotAnchor);
    addChild(mascot_);
    return true;
}

bool BaseBubbleLayer::addBubble(const char* message, const char* buttonText) {
    Sprite* bubble = Sprite::create(kBubblePicture);
    if (!bubble) return false;
    const Size& size = bubble->getContentSize();
    bubble->setScale(0);
    bubble->setAnchorPoint(kBubbleAnchor);
    // x equals the anchor's distance from the bubble's left edge, so the bubble starts at the
    // window's left border. A bubble of 600 by 400 is placed at (150, 330) and at full size covers
    // x from 0 to 600 and y from 330 to 730.
    bubble->setPosition(size.width / 4, size.height / 2 + kBubbleRise);
    addChild(bubble, 0, kTagBubble);

    Label* text = Label::create(orEmpty(message), kTextFont, kMessageSize,
                                Size(size.width - kMessageMarginsX, size.height - kMessageMarginsY),
                                TextHAlignment::Center, TextVAlignment::Center);
    text->setColor(CustomUtilities::getBrownColor());
    text->setPosition(size.width / 2, size.height / 2 + kMessageRise);
    bubble->addChild(text);
    return addButtons(bubble, buttonText);
}

bool BaseBubbleLayer::addButtons(Sprite* bubble, const char* buttonText) {
    CustomMenuItemSprite* close =
        CustomMenuItemSprite::create(Sprite::create(kClosePicture), nullptr, this, &BaseBubbleLayer::onCloseClick);
    CustomMenuItemSprite* confirm =
        CustomMenuItemSprite::create(Sprite::create(kConfirmPicture), nullptr, this, &BaseBubbleLayer::onConfirmClick);
    if (!close || !confirm) return false;
    const Size& size = bubble->getContentSize();

    const Size& crossSize = close->getContentSize();
    close->setScale(0);
    close->setPosition(size.width - crossSize.width / 2 - kCloseInset,
                       size.height - crossSize.height / 2 - kCloseInset);
    close->setTag(kTagCloseButton);

    const Size& buttonSize = confirm->getContentSize();
    confirm->setScale(0);
    confirm->setPosition(size.width - buttonSize.width / 2 - kConfirmRightInset,
                         buttonSize.height / 2 + kConfirmBottomInset);
    confirm->setTag(kTagConfirmButton);
    Label* caption = Label::create(orEmpty(buttonText), kTextFont, kCaptionSize);
    caption->setColor(CustomUtilities::getWhiteColor());
    // The caption is a child of the button, so it is placed in the button's coordinates and grows
    // with it.
    caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    confirm->addChild(caption);

    Menu* menu = Menu::create({close, confirm});
    menu->setPosition(0, 0);
    // Served before the screen's ordinary menus, as a message box's buttons are.
    menu->setHandlerPriority(BaseAlertLayer::kButtonsPriority);
    bubble->addChild(menu, 0, kTagMenu);
    return true;
}

Sprite* BaseBubbleLayer::getBubble() const { return static_cast<Sprite*>(getChildByTag(kTagBubble)); }

// Call this only after a successful init: no step on the way from bubble to menu to button is
// checked for null.
Node* BaseBubbleLayer::getConfirmButton() const {
    return getBubble()->getChildByTag(kTagMenu)->getChildByTag(kTagConfirmButton);
}

Node* BaseBubbleLayer::getCloseButton() const {
    return getBubble()->getChildByTag(kTagMenu)->getChildByTag(kTagCloseButton);
}

// --- stage and presses ---

void BaseBubbleLayer::onEnter() {
    // The mascot starts at opacity 0, the bubble and its buttons at scale 0, so the order in which
    // the motions start is the order in which the parts appear.
    LumoraAnimation::jumpUpAnimatedWithObject(mascot_,
                                              CallFuncN::create(this, &BaseBubbleLayer::mascotDidJumpUpCallback), 0);
    Layer::onEnter();
}

void BaseBubbleLayer::mascotDidJumpUpCallback(Node*) {
    LumoraAnimation::bubblePopoutWithObject(getBubble(), nullptr, 0);
    // The delays count from the moment the bubble's own motion starts, so the confirm button
    // follows at 0.2 and the close cross at 0.3.
    LumoraAnimation::jellyAnimationWithObject(getConfirmButton(), LumoraAnimation::breatheWhenDone(),
                                              kConfirmEntryDelay);
    LumoraAnimation::jellyAnimationWithObject(getCloseButton(), LumoraAnimation::breatheWhenDone(), kCloseEntryDelay);
}

void BaseBubbleLayer::onCloseClick(Ref*) {
    // The delegate may remove the bubble during the call; the holder keeps it alive until the
    // handler returns.
    RefHolder hold(this);
    if (delegate_) delegate_->baseBubbleLayerDidClickClose(this);
}

void BaseBubbleLayer::onConfirmClick(Ref*) {
    // Held for the same reason as in onCloseClick.
    RefHolder hold(this);
    if (delegate_) delegate_->baseBubbleLayerDidClickConfirmBtn(this);
}
