#include "game/ContinueLayer.h"

#include <cstdio>
#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenNavigator.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/ContinueLayerDelegate.h"
#include "server/JSONManager.h"

using engine::Vec2;

namespace {

constexpr const char* kPanelPicture = "popmsg_06.png";
constexpr const char* kTextFont = Fonts::kNumber;
constexpr float kTextSize = 35;
constexpr const char* kButtonFont = Fonts::kCaption;
constexpr float kButtonTextSize = 45;
constexpr float kClockNumberSeconds = 1;
constexpr const char* kContinueItemId = "3";
constexpr const char* kOneContinue = "1";

// Looks the number sequence up in the shared animation cache and builds it only on a miss, so
// later offers reuse it. The loop adds eleven frames, 10 down to 0, each shown for one second; the
// 0 comes up just as the ten seconds of the radial hand are over.
engine::Animation* clockNumberAnimation() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    if (engine::Animation* animation = cache->animationByName(ContinueLayer::kClockNumberAnimation)) return animation;
    engine::Animation* animation = engine::Animation::create();
    for (int number = 10; number >= 0; --number) {
        animation->addSpriteFrameWithFileName("continue_num" + std::to_string(number) + ".png");
    }
    animation->setDelayPerUnit(kClockNumberSeconds);
    cache->addAnimation(animation, ContinueLayer::kClockNumberAnimation);
    return animation;
}

std::string decimal(long value) { return std::to_string(value); }

}  // namespace

ContinueLayer* ContinueLayer::create() { return engine::createAutoreleased<ContinueLayer>(); }

// Balances the retain in init, which is separate from any hold the panel has on the menu as its
// child.
ContinueLayer::~ContinueLayer() { engine::safeRelease(closeMenu_); }

bool ContinueLayer::init() {
    if (!engine::Layer::init()) return false;
    closeMenu_ = engine::Menu::create();
    // The menu joins the tree only if the panel picture loads, yet the enable and disable methods
    // and the mascot callback use it without a null check. The extra retain keeps it valid in both
    // cases.
    closeMenu_->retain();
    closeMenu_->setPosition(0, 0);
    if (clockNumberAnimation()->getFrameCount() == 0) engine::log("ContinueLayer: the clock numbers have no pictures");

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    CustomUtilities::addDimmedWindow(this);
    // The panel has to be built before the CONTINUE button, whose height on the screen is taken
    // from the panel's position.
    buildPanel(window);
    buildMascot(window);
    buildContinueButton(window);
    if (LMLoadingIndicator* busy = LMLoadingIndicator::create()) {
        busy->setPosition(0, 0);
        // One z-order above the message boxes, so the busy indicator is drawn over them.
        addChild(busy, kBusyZOrder, kBusyIndicatorTag);
    }
    return true;
}

void ContinueLayer::buildPanel(const engine::Size& window) {
    engine::Sprite* panel = engine::Sprite::create(kPanelPicture);
    if (!panel) {
        engine::log("ContinueLayer: no panel picture; the offer shows only its buttons");
        return;
    }
    const engine::Size size = panel->getContentSize();
    // The anchor lies three quarters along the panel's bottom edge, so the panel grows from there
    // when it pops up. The position makes up for it and the panel still ends up centred: in a
    // window 640 wide, a panel of 600 is placed at 320 + 150 = 470, and its left edge at 470 - 450
    // = 20.
    panel->setAnchorPoint(Vec2(0.75f, 0));
    panel->setPosition(window.width / 2 + size.width / 4, window.height / 2 + 70 - size.height / 2);
    // Invisible until didShowZizoVozidCallback runs the pop animation; the cross and the CONTINUE
    // button start at scale 0 for the same reason.
    panel->setScale(0);
    addChild(panel, 0, kPanelTag);
    buildPanelContent(panel);
    addCloseButton(panel);
}

void ContinueLayer::buildPanelContent(engine::Node* panel) {
    const engine::Size size = panel->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    if (engine::Sprite* title = engine::Sprite::create(std::string("continue_timesup_") + getPictureLanguage() + ".png")) {
        title->setPosition(centre + Vec2(0, 155));
        panel->addChild(title);
    }
    if (engine::Sprite* face = engine::Sprite::create("continue_clock00.png")) {
        face->setPosition(centre + Vec2(0, 20));
        // The hand and the number are children of the face, which is a child of the panel.
        // getClockNum and getClockHand walk this same chain of tags, so moving a node to another
        // parent means changing them as well.
        panel->addChild(face, 0, kClockFaceTag);
        const Vec2 faceCentre(face->getContentSize().width / 2, face->getContentSize().height / 2);
        if (engine::ProgressTimer* hand = engine::ProgressTimer::create(engine::Sprite::create("continue_clock08.png"))) {
            hand->setType(engine::ProgressTimer::Type::Radial);
            // One percent is taken off per tick of 0.1 seconds, so a full hand lasts 100 ticks, or
            // ten seconds.
            hand->setPercentage(100);
            hand->setPosition(faceCentre);
            face->addChild(hand, 0, kClockHandTag);
        }
        if (engine::Sprite* number = engine::Sprite::create("continue_num10.png")) {
            number->setPosition(faceCentre);
            face->addChild(number, 0, kClockNumberTag);
        }
    }
    if (engine::Label* text = engine::Label::create(getStringWithKey("MORE_15_SEC"), kTextFont, kTextSize,
                                                    engine::Size(size.width - 100, 0), engine::TextHAlignment::Center,
                                                    engine::TextVAlignment::Center)) {
        text->setColor(CustomUtilities::getOrangeColor());
        text->setPosition(centre + Vec2(0, -140));
        panel->addChild(text);
    }
    if (engine::Sprite* gem = engine::Sprite::create("icn_diamond.png")) {
        gem->setPosition(centre + Vec2(-33, -160));
        panel->addChild(gem);
    }
}

void ContinueLayer::addCloseButton(engine::Node* panel) {
    // Attached before the picture is loaded, so the menu is in the tree even when the cross itself
    // cannot be made.
    panel->addChild(closeMenu_);
    engine::Sprite* face = engine::Sprite::create("btn_cross.png");
    if (!face) return;
    CustomMenuItemSprite* cross = CustomMenuItemSprite::create(face, nullptr, this, &ContinueLayer::onCloseClick);
    const engine::Size size = panel->getContentSize();
    const engine::Size own = cross->getContentSize();
    cross->setPosition(size.width - own.width / 2 - 20, size.height - own.height / 2 - 30);
    cross->setScale(0);
    closeMenu_->addChild(cross, 0, kCloseButtonTag);
}

void ContinueLayer::buildMascot(const engine::Size& window) {
    engine::Sprite* mascot = engine::Sprite::create("continue_pop_vozid.png");
    if (!mascot) return;
    mascot->setOpacity(0);
    mascot->setPosition(window.width - mascot->getContentSize().width / 2, window.height / 2 - 200);
    addChild(mascot, 0, kMascotTag);
}

void ContinueLayer::buildContinueButton(const engine::Size& window) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // This menu is separate from closeMenu_, so disableAllButtons does not reach it. While a
    // purchase is open, a further press on CONTINUE is turned away by the openPurchase_ check in
    // onConfirmClick.
    addChild(menu, 0, kContinueMenuTag);
    engine::Sprite* face = engine::Sprite::create("btn_14.png");
    if (!face) return;
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(face, nullptr, this, &ContinueLayer::onConfirmClick);
    const engine::Size own = button->getContentSize();
    const engine::Node* panel = getChildByTag(kPanelTag);
    // The panel's anchor has y = 0, so its y position is its bottom edge and the button sits 20
    // points below that. Without a panel the middle of the window stands in for the edge.
    const float panelBottom = panel ? panel->getPositionY() : window.height / 2;
    button->setPosition(window.width / 2, panelBottom - own.height / 2 - 20);
    button->setScale(0);
    if (engine::Label* caption = engine::Label::create(getStringWithKey("CONTINUE"), kButtonFont, kButtonTextSize)) {
        caption->setColor(CustomUtilities::getWhiteColor());
        caption->setPosition(own.width / 2, own.height / 2);
        button->addChild(caption);
    }
    menu->addChild(button, 0, kContinueButtonTag);
}

// ---------------------------------------------------------------------------------------
// showing and the clock

void ContinueLayer::start() {
    engine::Node* mascot = getChildByTag(kMascotTag);
    // The callback is what shows the panel and starts the clock, so without a mascot it is called
    // directly; otherwise the offer would stay hidden and never count down.
    if (!mascot) {
        didShowZizoVozidCallback(nullptr);
        return;
    }
    LumoraAnimation::loginBonusLayerVozidPopoutWithObject(
        mascot, engine::CallFuncN::create(this, &ContinueLayer::didShowZizoVozidCallback), 0);
}

// Second stage of the show, run when the mascot's animation reports back or straight from start().
// Each part is looked up by tag and skipped if its picture was missing, while the tick is
// scheduled in any case.
void ContinueLayer::didShowZizoVozidCallback(engine::Node*) {
    if (engine::Node* panel = getChildByTag(kPanelTag)) {
        LumoraAnimation::bubblePopoutWithObject(panel, engine::CallFuncN::create(this, &ContinueLayer::didShowBubbleCallback),
                                                0);
    }
    engine::Node* menu = getChildByTag(kContinueMenuTag);
    if (engine::Node* button = menu ? menu->getChildByTag(kContinueButtonTag) : nullptr) {
        LumoraAnimation::jellyAnimationWithObject(
            button, engine::CallFuncN::create(this, &ContinueLayer::didShowButtonCallback), 0.3f);
    }
    if (engine::Node* cross = closeMenu_->getChildByTag(kCloseButtonTag)) {
        LumoraAnimation::jellyAnimationWithObject(
            cross, engine::CallFuncN::create(this, &ContinueLayer::didShowButtonCallback), 0.2f);
    }
    schedule(&ContinueLayer::startRadialTimer, kTickSeconds);
    // Started together with the tick, because the number and the hand are two independent timers
    // that agree only if they begin, pause and resume together.
    if (engine::Node* number = getClockNum()) number->runAction(engine::Animate::create(clockNumberAnimation()));
}

void ContinueLayer::didShowBubbleCallback(engine::Node*) {}

void ContinueLayer::didShowButtonCallback(engine::Node* button) {
    if (button) LumoraAnimation::pombleAnimationWithObject(button);
}

void ContinueLayer::startRadialTimer(float) {
    engine::ProgressTimer* hand = getClockHand();
    // Without its hand the clock cannot count; the offer then waits for a button.
    if (!hand) return;
    // The percentage serves as the counter, so no separate field is needed: 100 becomes 99 on the
    // first tick, and 1 becomes 0 on the hundredth, which closes the offer just as the cross
    // would.
    const int left = static_cast<int>(hand->getPercentage()) - 1;
    // The owner removes the offer when told it closed; the offer must outlive this call.
    engine::RefHolder keepAlive(this);
    if (left <= 0) onCloseClick(nullptr);
    // Still valid after the delegate call, since keepAlive holds the offer and the offer holds the
    // hand through the panel and the face.
    hand->setPercentage(static_cast<float>(left));
}

engine::Node* ContinueLayer::getClockNum() const {
    engine::Node* panel = getChildByTag(kPanelTag);
    engine::Node* face = panel ? panel->getChildByTag(kClockFaceTag) : nullptr;
    return face ? face->getChildByTag(kClockNumberTag) : nullptr;
}

engine::ProgressTimer* ContinueLayer::getClockHand() const {
    engine::Node* panel = getChildByTag(kPanelTag);
    engine::Node* face = panel ? panel->getChildByTag(kClockFaceTag) : nullptr;
    return face ? dynamic_cast<engine::ProgressTimer*>(face->getChildByTag(kClockHandTag)) : nullptr;
}

// The tick belongs to the offer but the number's animation runs on the number's own node, so both
// have to be paused. Pausing only the offer would let the digits run ahead of the hand.
void ContinueLayer::pauseClock() {
    pauseSchedulerAndActions();
    if (engine::Node* number = getClockNum()) number->pauseSchedulerAndActions();
}

void ContinueLayer::resumeClock() {
    resumeSchedulerAndActions();
    if (engine::Node* number = getClockNum()) number->resumeSchedulerAndActions();
}

// ---------------------------------------------------------------------------------------
// the buttons and the purchase

void ContinueLayer::onConfirmClick(engine::Ref*) {
    // One purchase per continue: a second press while the first is under way would pay twice.
    if (openPurchase_) return;
    // Paused before the balance is looked at, because both outcomes, the request and the gem box,
    // need the countdown to stand still while the player waits or chooses.
    pauseClock();
    UserInfo* profile = UserInfo::sharedInfo();
    if (profile->getDiamond() >= kPrice) {
        // The request carries the balance that would be left: with 12 gems it sends 7. The profile
        // itself keeps 12 until a successful answer arrives, so a refusal or a lost connection
        // needs nothing undone.
        buyConsumableGoodsWithInfo(profile->getUserID(), kContinueItemId, kOneContinue,
                                   decimal(profile->getDiamond() - kPrice).c_str(), decimal(profile->getCredit()).c_str());
        return;
    }
    disableAllButtons();
    engine::Array* captions = engine::Array::create();
    captions->addObject(engine::String::create(getStringWithKey("NOT_NOW")));
    captions->addObject(engine::String::create(getStringWithKey("BUY")));
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions);
    if (!box) {
        // Without its box the player could never leave the choice: the clock runs on.
        enableAllButtons();
        resumeClock();
        return;
    }
    box->setTitleText(getStringWithKey("GEMS"));
    box->setContentText(getStringWithKey("ALERT_NO_GEM"));
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, kBoxZOrder);
}

// Reached from the cross and, with a null sender, from the clock's last tick. It only reports; the
// offer does not remove itself.
void ContinueLayer::onCloseClick(engine::Ref*) {
    if (delegate_) delegate_->continueLayerDidClickClose();
}

void ContinueLayer::buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity,
                                               const char* gem, const char* gold) {
    disableAllButtons();
    if (LMLoadingIndicator* busy = busyIndicator()) busy->startAnimating();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    pending_.add(request);
    // Set before the request is sent, so that an answer arriving during the call finds the
    // purchase open and can clear it. Set afterwards, it would overwrite that and block every
    // later press.
    openPurchase_ = request;
    request->buyConsumableGoodsWithInfo(userId, cgdId, cgdQuantity, gem, gold);
}

void ContinueLayer::jsonManagerDidParseBuyConsumableGoodsWithDict(engine::Dictionary* answer, JSONManager*) {
    // The texts are copied because the answer may be applied much later, when the dictionary need
    // no longer exist. A null answer leaves an empty status, which is then handled as a refusal.
    const std::string status = answer ? answer->valueForKey("status") : "";
    const std::string message = answer ? answer->valueForKey("message") : "";
    whenOnStage([this, status, message] { applyPurchaseAnswer(status, message); });
}

void ContinueLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    const std::string failure = code ? code : "";
    whenOnStage([this, failure] { applyPurchaseFailure(failure); });
}

void ContinueLayer::applyPurchaseAnswer(const std::string& status, const std::string& message) {
    // Cleared first, so that CONTINUE works again and a later onEnter no longer stops the clock
    // for this purchase.
    openPurchase_ = nullptr;
    enableAllButtons();
    if (LMLoadingIndicator* busy = busyIndicator()) busy->stopAnimating();
    if (status != "1") {
        // A refusal takes no gems and buys no time; closing its box lets the clock run on.
        BaseAlertLayer* box = CustomUtilities::refusedAnswerAlert(message.c_str(), status.c_str());
        if (box) {
            showBox(box);
        } else {
            resumeClock();
        }
        return;
    }
    UserInfo* profile = UserInfo::sharedInfo();
    // The price comes off the balance as it is now, not as it was at the press, so a change in
    // between is kept: 12 gems that have meanwhile become 20 end as 15.
    profile->setDiamond(profile->getDiamond() - kPrice);
    // Comes last because the owner may remove the offer here. The clock is left paused, since a
    // paid offer has nothing more to count.
    if (delegate_) delegate_->continueLayerDidBuyPressed();
}

void ContinueLayer::applyPurchaseFailure(const std::string& code) {
    openPurchase_ = nullptr;
    if (LMLoadingIndicator* busy = busyIndicator()) busy->stopAnimating();
    BaseAlertLayer* box = CustomUtilities::noConnectionAlert(code.c_str());
    // With a box, the cross and the clock come back in baseAlertLayerDidClickClose; without one,
    // nothing else would bring them back, so it is done here.
    if (box) {
        showBox(box);
    } else {
        enableAllButtons();
        resumeClock();
    }
}

// Makes the offer the box's delegate, so that closing the box undoes the disabling done here. The
// clock is expected to be paused already.
void ContinueLayer::showBox(BaseAlertLayer* box) {
    disableAllButtons();
    box->setDelegate(this);
    addChild(box, kBoxZOrder);
}

void ContinueLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    enableAllButtons();
    if (alert) alert->removeFromParentAndCleanup(true);
    resumeClock();
}

void ContinueLayer::horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) {
    enableAllButtons();
    if (alert) alert->removeFromParentAndCleanup(true);
    const int tag = button ? button->getTag() : 0;
    if (tag == kNotNowButtonTag) {
        resumeClock();
    } else if (tag == kBuyButtonTag) {
        // The clock is not resumed here, so the offer cannot run out on the way to the shop; it
        // starts again with the game when the shop is left.
        showGemShop();
    }
}

void ContinueLayer::showGemShop() { ScreenNavigator::shared().pushGemShopOverGame(); }

void ContinueLayer::disableAllButtons() { closeMenu_->setTouchEnabled(false); }

void ContinueLayer::enableAllButtons() { closeMenu_->setTouchEnabled(true); }

LMLoadingIndicator* ContinueLayer::busyIndicator() const {
    return dynamic_cast<LMLoadingIndicator*>(getChildByTag(kBusyIndicatorTag));
}

// ---------------------------------------------------------------------------------------
// the stage

void ContinueLayer::whenOnStage(std::function<void()> apply) {
    if (isRunning()) {
        // The owner may remove the offer in the delegate call.
        engine::RefHolder keepAlive(this);
        apply();
        return;
    }
    // A single slot is enough, because only one purchase can be open at a time.
    heldAnswer_ = std::move(apply);
}

void ContinueLayer::onEnter() {
    engine::Layer::onEnter();
    // With no purchase open, the clock that the base class has just resumed is left running.
    if (!openPurchase_) return;
    // The engine has resumed the clock with the game; a purchase still open keeps it stopped.
    pauseClock();
    if (heldAnswer_) {
        // The answer came while the game was covered. It is applied on the next pass, so that
        // the owner is on the stage again before it hears of it.
        engine::RefPtr<ContinueLayer> self(this);
        // The captured RefPtr keeps the offer alive until the queued call has run, even if the
        // owner lets go of it first.
        engine::Director::getInstance()->runOnMainThread([self] { self->runHeldAnswer(); });
    }
}

void ContinueLayer::runHeldAnswer() {
    // Things may have changed since the call was queued. If the offer was removed, cleanup has
    // emptied the slot; if it was covered again, the answer stays held for the next onEnter.
    if (!heldAnswer_ || !isRunning()) return;
    // Moved to a local before it runs, because applying it may remove the offer, and cleanup then
    // clears heldAnswer_. Run from the member, the function would be destroyed in the middle of
    // its own call.
    std::function<void()> apply = std::move(heldAnswer_);
    heldAnswer_ = nullptr;
    engine::RefHolder keepAlive(this);
    apply();
}

void ContinueLayer::onExit() {
    // Leaving the stage only covered, the offer keeps its purchase attached, so that the gems
    // the server takes are not lost to the player; removal detaches it (cleanup).
    engine::Layer::onExit();
}

void ContinueLayer::cleanup() {
    // Requests are detached first so that none can call back into an offer that is going away. The
    // held answer goes too, as it captured a plain pointer to the offer, and openPurchase_ is
    // cleared because it owns nothing and pending_ no longer vouches for it.
    pending_.detachAll();
    heldAnswer_ = nullptr;
    openPurchase_ = nullptr;
    engine::Layer::cleanup();
}
