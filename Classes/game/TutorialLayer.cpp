#include "game/TutorialLayer.h"

#include <algorithm>

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "engine/base/Array.h"
#include "engine/actions/InstantActions.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "game/TutorialLayerDelegate.h"

using namespace engine;

namespace {

constexpr const char* kMascotPicture = "popmsg_vozid01.png";
constexpr const char* kBubblePicture = "popmsg_03.png";
constexpr const char* kNextPicture = "btn_04.png";
constexpr const char* kFont = Fonts::kCaption;
constexpr float kMessageSize = 28;
constexpr float kNextCaptionSize = 45;
constexpr int kShadeZOrder = 1;
constexpr int kBubbleZOrder = 3;
constexpr int kMascotZOrder = 10;
constexpr float kNextEntryDelay = 0.2f;

// Gives an empty text for an object that is not a String. The pointer belongs to the object and is
// good only while that lives.
const char* textOf(Ref* object) {
    auto* text = dynamic_cast<String*>(object);
    return text ? text->getCString() : "";
}

}  // namespace

TutorialLayer* TutorialLayer::create(Array* texts) { return createAutoreleased<TutorialLayer>(texts); }

TutorialLayer::~TutorialLayer() {
    delegate_ = nullptr;
    safeRelease(texts_);
}

bool TutorialLayer::init(Array* texts) {
    if (!Layer::init()) return false;
    // addBubble reads text 0, so an empty list has to be refused here.
    if (!texts || texts->count() == 0) {
        log("TutorialLayer: a guide needs at least one text");
        return false;
    }
    // A list of its own keeps later additions or removals in the caller's array from shifting the
    // stages.
    texts_ = Array::create();
    texts_->retain();
    for (Ref* text : *texts) texts_->addObject(text);

    Sprite* mascot = Sprite::create(kMascotPicture);
    if (!mascot) return false;
    mascot->setAnchorPoint(Vec2(0, 0));
    mascot->setPosition(10, 0);
    addChild(mascot, kMascotZOrder, kTagMascot);
    // The mascot must be a child by now, because addBubble places the bubble through bubbleHome,
    // which measures the mascot.
    if (!addBubble()) return false;
    LumoraAnimation::jumpUpAnimatedWithObject(mascot, CallFuncN::create(this, &TutorialLayer::didShowZizoVozidCallback),
                                              0);
    return true;
}

bool TutorialLayer::addBubble() {
    Sprite* bubble = Sprite::create(kBubblePicture);
    auto* next = CustomMenuItemSprite::create(Sprite::create(kNextPicture), nullptr, this, &TutorialLayer::onConfirmClick);
    if (!bubble || !next) return false;
    const Size& size = bubble->getContentSize();
    bubble->setScale(0);
    bubble->setAnchorPoint(Vec2(0.5f, 0));
    bubble->setPosition(bubbleHome(bubble));
    addChild(bubble, kBubbleZOrder, kTagBubble);

    Label* message = Label::create(textOf(texts_->objectAtIndex(0)), kFont, kMessageSize,
                                   Size(size.width - 150, size.height - 50), TextHAlignment::Center,
                                   TextVAlignment::Center);
    message->setColor(CustomUtilities::getBrownColor());
    message->setPosition(size.width / 2, size.height / 2 + 30);
    bubble->addChild(message, 0, kTagMessage);

    const Size& buttonSize = next->getContentSize();
    next->setScale(0);
    next->setPosition(size.width - buttonSize.width / 2 - 50, buttonSize.height / 2 + 40);
    next->setTag(kTagNextButton);
    Label* caption = Label::create(getStringWithKey("NEXT"), kFont, kNextCaptionSize);
    caption->setColor(CustomUtilities::getWhiteColor());
    caption->setPosition(buttonSize.width / 2, buttonSize.height / 2);
    next->addChild(caption);

    Menu* menu = Menu::create({next});
    menu->setPosition(0, 0);
    bubble->addChild(menu, 0, kTagNextMenu);
    return true;
}

// --- look-ups ---

Sprite* TutorialLayer::getMascot() const { return static_cast<Sprite*>(getChildByTag(kTagMascot)); }
Sprite* TutorialLayer::getBubble() const { return static_cast<Sprite*>(getChildByTag(kTagBubble)); }
Menu* TutorialLayer::getNextMenu() const { return static_cast<Menu*>(getBubble()->getChildByTag(kTagNextMenu)); }
Node* TutorialLayer::getNextButton() const { return getNextMenu()->getChildByTag(kTagNextButton); }

const char* TutorialLayer::getShownText() const {
    return static_cast<Label*>(getBubble()->getChildByTag(kTagMessage))->getString().c_str();
}

// --- stages and texts ---

void TutorialLayer::setContent(const char* text) {
    static_cast<Label*>(getBubble()->getChildByTag(kTagMessage))->setString(text ? text : "");
}

void TutorialLayer::nextStage() {
    // The number goes on past the last text. After a wrong-input message the stage is -1, so
    // without backToPreviousStage this would lead to stage 0.
    ++stage_;
    if (stage_ >= 0 && static_cast<std::size_t>(stage_) < texts_->count()) setContent(textOf(texts_->objectAtIndex(stage_)));
}

void TutorialLayer::backToPreviousStage() { stage_ = savedStage_; }

void TutorialLayer::onInputError(const char* text) {
    showBubble();
    setContent(text);
    // A message at stage 4 saves 4; backToPreviousStage and then nextStage lead on to 5.
    savedStage_ = stage_;
    stage_ = -1;
}

// --- bubble and button ---

Vec2 TutorialLayer::bubbleHome(const Node* bubble) const {
    // The bubble is anchored at its bottom centre, so its left edge is 5 points from the layer's.
    // Content sizes ignore the scale, so this also works while the mascot is scaled to 0.
    return Vec2(bubble->getContentSize().width / 2 + 5, getMascot()->getContentSize().height - 80);
}

void TutorialLayer::showBubble() {
    getNextMenu()->setTouchEnabled(true);
    getMascot()->setScale(0);
    getBubble()->setScale(0);
    // Each pop-out lifts the bubble a little: it starts from its own place every time, or it
    // would creep up the screen with every show.
    getBubble()->setPosition(bubbleHome(getBubble()));
    LumoraAnimation::scaleToOriginalWithObject(getMascot(),
                                               CallFuncN::create(this, &TutorialLayer::didShowZizoVozidCallback), 0);
}

void TutorialLayer::hideBubble() {
    // Touches go off even when the guide is hidden already; the scale check below keeps the
    // shrinking from running again.
    getNextMenu()->setTouchEnabled(false);
    if (getMascot()->getScale() == 0) return;
    LumoraAnimation::scaleToZeroWithObject(getMascot(), nullptr, 0);
    LumoraAnimation::scaleToZeroWithObject(getBubble(), nullptr, 0);
}

void TutorialLayer::showConfirmBtn() { getNextButton()->setVisible(true); }
void TutorialLayer::hideConfirmBtn() { getNextButton()->setVisible(false); }

void TutorialLayer::didShowZizoVozidCallback(Node*) {
    // Both animations start from here; the button's waits kNextEntryDelay so that it follows the
    // bubble.
    LumoraAnimation::bubblePopoutWithObject(getBubble(), CallFuncN::create(this, &TutorialLayer::didShowBubbleCallback), 0);
    LumoraAnimation::jellyAnimationWithObject(getNextButton(), CallFuncN::create(this, &TutorialLayer::didShowButtonCallback),
                                              kNextEntryDelay);
}

void TutorialLayer::didShowBubbleCallback(Node*) {}

void TutorialLayer::didShowButtonCallback(Node* button) { LumoraAnimation::pombleAnimationWithObject(button); }

void TutorialLayer::onConfirmClick(Ref*) {
    // The delegate may remove the guide while handling the press; the holder keeps this object
    // alive until the method returns.
    RefHolder hold(this);
    if (delegate_) delegate_->TutorialLayerDidClickConfirmBtn();
}

// --- shade ---

void TutorialLayer::addShadePiece(int tag, float x, float y, float width, float height) {
    // A hole reaching past the window's edge leaves a piece of no size, not a negative one.
    LayerColor* piece =
        LayerColor::create(Color4B(0, 0, 0, kShadeOpacity), std::max(width, 0.0f), std::max(height, 0.0f));
    piece->setAnchorPoint(Vec2(0, 0));
    piece->setPosition(x, y);
    addChild(piece, kShadeZOrder, tag);
}

void TutorialLayer::addShadedArea(int x, int y, int width, int height) {
    const Size win = Director::getInstance()->getWinSize();
    // Four strips that meet without overlapping, so the shade is evenly dark. In a 640 x 960
    // window with a hole of 300 x 150 at (100, 200): above from y 350, 610 high; left 100 wide;
    // below 200 high; right from x 400, 240 wide. Call deleteShadedArea before the next hole, as
    // old pieces are not removed here.
    addShadePiece(kTagShadeAbove, 0, y + height, win.width, win.height - y - height);
    addShadePiece(kTagShadeLeft, 0, y, x, height);
    addShadePiece(kTagShadeBelow, 0, 0, win.width, y);
    addShadePiece(kTagShadeRight, x + width, y, win.width - x - width, height);
}

void TutorialLayer::unShadeKeyBoard() {
    Node* below = getChildByTag(kTagShadeBelow);
    if (!below) return;
    // The size is read before the piece is removed. A piece 500 high becomes one 300 high from y
    // 200 up; a second call would cut another 200 off, so call this once per hole.
    const int width = static_cast<int>(below->getContentSize().width);
    const int height = static_cast<int>(below->getContentSize().height);
    removeChild(below, true);
    addShadePiece(kTagShadeBelow, 0, kKeyboardBandHeight, width, height - kKeyboardBandHeight);
}

void TutorialLayer::deleteShadedArea() {
    for (int tag : {kTagShadeAbove, kTagShadeLeft, kTagShadeBelow, kTagShadeRight})
        if (Node* piece = getChildByTag(tag)) removeChild(piece, true);
}
