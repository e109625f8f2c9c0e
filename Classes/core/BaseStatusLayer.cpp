#include "core/BaseStatusLayer.h"

#include <cstdlib>
#include <string>

#include "core/CreditDiamondBar.h"
#include "core/CustomMenuItemSprite.h"
#include "core/DayNightBackdrop.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/AppNotifications.h"
#include "core/LMLoadingIndicator.h"
#include "core/LumoraAnimation.h"
#include "core/RankingBar.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/base/Log.h"
#include "engine/input/Menu.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/pictures/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "engine/scene/TransitionFade.h"
#include "server/JSONManager.h"

using namespace engine;

namespace {

constexpr const char* kBackPicture = "btn_back.png";
constexpr const char* kPlayPicture = "btn_03.png";
constexpr const char* kTablePicture = "table_ranking04.png";
constexpr const char* kTableTopPicture = "table_ranking04b.png";
constexpr const char* kFont = Fonts::kCaption;
constexpr float kBackCaptionSize = 35;
constexpr float kPlayCaptionSize = 45;
constexpr int kFrontZOrder = ScreenLayers::kZOrderFront;
constexpr float kCoinBarEntryDelay = 0.1f;
constexpr float kPlayEntryDelay = 0.4f;
constexpr float kContentEntryDelay = 0.2f;
constexpr float kAfterReturnDelay = 1.0f;

// Takes the board screens' sky but puts in this class's own tags. Tag numbers are not shared
// between the two frames: 1009 is the backdrop in BaseCommonBoardLayer and the coin bar here.
DayNightBackdrop::Settings statusFrameSky() {
    DayNightBackdrop::Settings settings = DayNightBackdrop::boardScreenSettings();
    settings.backdropTag = BaseStatusLayer::kTagBackdrop;
    settings.cloudTag = BaseStatusLayer::kTagCloud;
    return settings;
}

// The seconds of the timer's elapsed text; "error" (no timer) reads as 0.
long elapsedSeconds(const String* text) { return std::strtol(text->getString().c_str(), nullptr, 10); }

// Takes the pointer by reference so that the member itself becomes null. The null checks
// throughout this class depend on that, and a second drop then has nothing left to release.
template <class T>
void releaseAndClear(T*& object) {
    safeRelease(object);
    object = nullptr;
}

}  // namespace

BaseStatusLayer* BaseStatusLayer::create(bool animateIn, bool animateCoinBar) {
    return createAutoreleased<BaseStatusLayer>(animateIn, animateCoinBar);
}

BaseStatusLayer::BaseStatusLayer() = default;

BaseStatusLayer::~BaseStatusLayer() {
    NotificationCenter* center = NotificationCenter::getInstance();
    center->removeObserver(this, AppNotifications::kAppDidBecomeActive);
    center->removeObserver(this, AppNotifications::kAppDidEnterBackground);
    center->removeObserver(this, AppNotifications::kResumeGameDidGetBonus);
    dropPreviousFrame();
}

bool BaseStatusLayer::init(bool animateIn, bool animateCoinBar) {
    if (!Layer::init()) return false;
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, [this](Ref*) { appDidBecomeActive(); }, AppNotifications::kAppDidBecomeActive);
    center->addObserver(this, [this](Ref*) { appDidEnterBackground(); }, AppNotifications::kAppDidEnterBackground);
    center->addObserver(this, [this](Ref*) { resumeGameDidGetBonus(); }, AppNotifications::kResumeGameDidGetBonus);
    animateIn_ = animateIn;
    animateCoinBar_ = animateCoinBar;
    setUp();
    return true;
}

// --- building the frame ---

void BaseStatusLayer::dropPreviousFrame() {
    // Detached before they go: a request still under way would otherwise answer into this
    // screen after it is gone, with no list left to detach it from.
    pending_.detachAndReplace();
    backdrop_.reset();
    // Releasing gives up only this screen's own reference. A bar that something else still holds
    // would keep pointing here, so its delegate is cleared while the pointer is still at hand.
    if (rankingBar_) rankingBar_->setDelegate(nullptr);
    if (coinBar_) coinBar_->setDelegate(nullptr);
    releaseAndClear(rankingBar_);
    releaseAndClear(coinBar_);
    releaseAndClear(playButton_);
    releaseAndClear(buttonMenu_);
    releaseAndClear(backButton_);
}

// The drop has to come first: the add methods overwrite the retained pointers, and the old objects
// would never be released. The content box must exist before the heart, experience and message
// updates further down, because addContentBox creates the ranking bar they write to.
void BaseStatusLayer::setUp() {
    dropPreviousFrame();
    backdrop_ = std::make_unique<DayNightBackdrop>(statusFrameSky());
    if (!backdrop_->build(this)) log("BaseStatusLayer: the status frame shows no sky");
    addCoinBar();
    addButtons();
    addContentBox();

    UserInfo* profile = UserInfo::sharedInfo();
    // Catching up comes before the test below, since it can change the life count and clear the
    // start time, and both decide whether the tick is needed.
    updateTimeHeart();
    if (profile->getLife() <= UserInfo::kMaxHearts - 1 && !profile->isHeartBeginTimeNotSet())
        schedule(&BaseStatusLayer::startAddHeartTimer, kHeartTickInterval);
    // Scaling the box moves the table and the ranking bar together, as both are its children.
    if (animateIn_) {
        Node* box = getChildByTag(kTagContentBox);
        box->setScale(0);
        LumoraAnimation::scaleToOriginalWithObject(box, nullptr, kContentEntryDelay);
    }
    if (rankingBar_) {
        rankingBar_->updateHeartShown(animateIn_);
        rankingBar_->updateExpBar(animateIn_);
    }
    if (Node* table = getContentBox()) {
        if (Sprite* top = Sprite::create(kTableTopPicture)) {
            // With its centre half its own height up, the strip lies along the table's lower edge.
            // The high order draws it over content that subclasses add to the table at lower
            // orders.
            top->setPosition(table->getContentSize().width / 2, top->getContentSize().height / 2);
            table->addChild(top, kFrontZOrder);
        }
    }
    addIndicator();

    // One missing list is enough to ask the server, and the badge is then filled when the answer
    // arrives. With both lists present no request goes out and the stored messages are counted
    // instead.
    if (!profile->getMessageBoxArray() || !profile->getFriendListArray()) {
        getFriendListWithInfo(profile->getUserID());
    } else if (rankingBar_) {
        rankingBar_->updateMsgLabel(static_cast<int>(profile->getMessageBoxArray()->count()));
    }
}

// Without the bar coinBar_ stays null, and the update and enable methods then skip it.
void BaseStatusLayer::addCoinBar() {
    UserInfo* profile = UserInfo::sharedInfo();
    coinBar_ = CreditDiamondBar::create(profile->getCredit(), profile->getDiamond());
    if (!coinBar_) {
        log("BaseStatusLayer: no coin and gem bar");
        return;
    }
    // This reference is separate from the parent's, so the pointer stays valid when a caller
    // removes all children before setUp; dropPreviousFrame gives it back.
    coinBar_->retain();
    coinBar_->setDelegate(this);
    coinBar_->setPosition(0, 0);
    addChild(coinBar_, 1, kTagCoinBar);
    if (animateCoinBar_) {
        coinBar_->setScale(0);
        LumoraAnimation::scaleToOriginalWithObject(coinBar_, nullptr, kCoinBarEntryDelay);
    }
}

// Both buttons go through the same loop, driven by a small table of tags, caption size and delay.
// A missing picture costs only its own button: the loop skips it and the menu is made from the
// rest.
void BaseStatusLayer::addButtons() {
    const Size win = Director::getInstance()->getWinSize();
    backButton_ = CustomMenuItemSprite::create(Sprite::create(kBackPicture), nullptr, this, &BaseStatusLayer::onBackClick);
    playButton_ = CustomMenuItemSprite::create(Sprite::create(kPlayPicture), nullptr, this, &BaseStatusLayer::onNextClick);
    std::vector<MenuItem*> items;
    struct Button {
        CustomMenuItemSprite* item;
        int tag;
        int captionTag;
        float captionSize;
        float entryDelay;
    };
    for (const Button& b : {Button{backButton_, kTagBackButton, kTagBackCaption, kBackCaptionSize, 0},
                            Button{playButton_, kTagPlayButton, kTagPlayCaption, kPlayCaptionSize, kPlayEntryDelay}}) {
        if (!b.item) {
            log("BaseStatusLayer: a button picture is missing");
            continue;
        }
        b.item->retain();
        const Size& size = b.item->getContentSize();
        b.item->setTag(b.tag);
        // Starts at nothing, so the button stays unseen until its entry animation scales it up.
        b.item->setScale(0);
        // Captions begin empty; setCaption later finds them by the button's tag in the menu and
        // the caption's tag in the button.
        Label* caption = Label::create("", kFont, b.captionSize);
        caption->setColor(Color3B::white());
        caption->setPosition(size.width / 2, size.height / 2);
        b.item->addChild(caption, 0, b.captionTag);
        // The callback hands the button to buttonDidShowCallback, which starts a second animation
        // on it.
        LumoraAnimation::jellyAnimationWithObject(b.item, CallFuncN::create(this, &BaseStatusLayer::buttonDidShowCallback),
                                                  b.entryDelay);
        items.push_back(b.item);
    }
    if (backButton_) {
        const Size& size = backButton_->getContentSize();
        // Leaves a margin of 10 at the left and 20 at the top. An 80 by 80 button in a window 960
        // high gets its centre at 50, 900, so its edges are at x 10 and y 940.
        backButton_->setPosition(size.width / 2 + 10, win.height - size.height / 2 - 20);
    }
    if (playButton_) playButton_->setPosition(win.width / 2, playButton_->getContentSize().height / 2 + 10);
    buttonMenu_ = Menu::createWithItems(items);
    buttonMenu_->retain();
    buttonMenu_->setPosition(0, 0);
    addChild(buttonMenu_, 1, kTagButtonMenu);
}

// Table and ranking bar are siblings inside the box. Either can be missing without the other:
// getContentBox then returns null, or rankingBar_ stays null.
void BaseStatusLayer::addContentBox() {
    const Size win = Director::getInstance()->getWinSize();
    Layer* box = Layer::create();
    box->setPosition(0, 0);
    addChild(box, kFrontZOrder, kTagContentBox);

    if (ProgressTimer* table = ProgressTimer::create(Sprite::create(kTablePicture))) {
        table->setType(ProgressTimer::Type::Bar);
        table->setMidpoint(Vec2(0.5f, 0));
        // The bar changes only in height, from its bottom edge; at 100 percent the whole picture
        // shows.
        table->setBarChangeRate(Vec2(0, 1));
        table->setPercentage(100);
        // Puts the table's top edge 180 below the window's. With a window 960 high and a table of
        // 600 the centre is at 960 - 300 - 180 = 480 and the top edge at 780.
        table->setPosition(win.width / 2, win.height - table->getContentSize().height / 2 - 180);
        box->addChild(table, 0, kTagRankingTable);
    } else {
        log("BaseStatusLayer: no ranking table");
    }

    // The zeros are placeholders; setUp has the bar show hearts, experience and the message count
    // once it is in place.
    rankingBar_ = RankingBar::create(0, 0, 0);
    if (!rankingBar_) {
        log("BaseStatusLayer: no ranking bar");
        return;
    }
    rankingBar_->retain();
    rankingBar_->setDelegate(this);
    rankingBar_->setPosition(0, 0);
    box->addChild(rankingBar_, 0, kTagRankingBar);
}

// No pointer is kept, so nothing has to be released here; getIndicator looks the child up by its
// tag.
void BaseStatusLayer::addIndicator() {
    LMLoadingIndicator* indicator = LMLoadingIndicator::create();
    if (!indicator) {
        log("BaseStatusLayer: no busy indicator");
        return;
    }
    indicator->setPosition(0, 0);
    addChild(indicator, kFrontZOrder, kTagIndicator);
}

// --- services for the screens ---

Node* BaseStatusLayer::getContentBox() const {
    // Null when the box or the table is absent, as after the children were removed and before
    // setUp ran again, so callers have to test the result.
    Node* box = getChildByTag(kTagContentBox);
    return box ? box->getChildByTag(kTagRankingTable) : nullptr;
}

// A null text clears the caption. When the menu, the button or the caption is missing, the call
// does nothing.
void BaseStatusLayer::setCaption(int buttonTag, int captionTag, const char* text) {
    Node* button = buttonMenu_ ? buttonMenu_->getChildByTag(buttonTag) : nullptr;
    if (auto* caption = button ? dynamic_cast<Label*>(button->getChildByTag(captionTag)) : nullptr)
        caption->setString(text ? text : "");
}

void BaseStatusLayer::setBackButtonText(const char* text) { setCaption(kTagBackButton, kTagBackCaption, text); }
void BaseStatusLayer::setPlayButtonText(const char* text) { setCaption(kTagPlayButton, kTagPlayCaption, text); }

void BaseStatusLayer::buttonDidShowCallback(Node* node) { LumoraAnimation::pombleAnimationWithObject(node); }

// The cast also yields null when there is no such child, and starting or stopping the indicator is
// then skipped.
LMLoadingIndicator* BaseStatusLayer::getIndicator() const {
    return dynamic_cast<LMLoadingIndicator*>(getChildByTag(kTagIndicator));
}

void BaseStatusLayer::indicatorStartAnimating() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
}

void BaseStatusLayer::indicatorStopAnimating() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
}

void BaseStatusLayer::updateDiamondShowAnimated() {
    if (coinBar_) coinBar_->updateDiamondShowAnimated();
}

void BaseStatusLayer::updateCreditShowAnimated() {
    if (coinBar_) coinBar_->updateCreditShowAnimated();
}

// Covers the two bars and the back and play menu. Menus a subclass puts inside the table are not
// reached; it can override this method and enableAllButtons together to include them.
void BaseStatusLayer::disableAllButtons() {
    if (rankingBar_) rankingBar_->disableAllBtns();
    if (coinBar_) coinBar_->disableAllBtns();
    if (buttonMenu_) buttonMenu_->setTouchEnabled(false);
}

void BaseStatusLayer::enableAllButtons() {
    if (rankingBar_) rankingBar_->enableAllBtns();
    if (coinBar_) coinBar_->enableAllBtns();
    if (buttonMenu_) buttonMenu_->setTouchEnabled(true);
}

// --- buttons and bars ---

void BaseStatusLayer::onNextClick(Ref* sender) { nextDidClicked(sender); }
// The menu item is bound to this private method, which passes the press to the virtual one, so a
// subclass overrides the handler without touching the button.
void BaseStatusLayer::onBackClick(Ref* sender) { backDidClicked(sender); }
void BaseStatusLayer::nextDidClicked(Ref*) {}
void BaseStatusLayer::backDidClicked(Ref*) {}

void BaseStatusLayer::creditDiamondBarDidClickAddDiamond() {
    StatusFrameRules::PushFromValues values{};
    if (StatusFrameRules::pushFromValues(screenKind_, values)) ScreenNavigator::shared().openGemShop(values.shop);
}

void BaseStatusLayer::creditDiamondBarDidClickAddCredit() {
    StatusFrameRules::PushFromValues values{};
    if (StatusFrameRules::pushFromValues(screenKind_, values)) ScreenNavigator::shared().openCoinShop(values.shop);
}

void BaseStatusLayer::rankingBarDidClickMessageBox() {
    StatusFrameRules::PushFromValues values{};
    if (StatusFrameRules::pushFromValues(screenKind_, values)) ScreenNavigator::shared().openMessageBox(values.messageBox);
}

void BaseStatusLayer::rankingBarDidClickAddHeart() {
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Add_Life_Button"));
    StatusFrameRules::PushFromValues values{};
    if (StatusFrameRules::pushFromValues(screenKind_, values)) ScreenNavigator::shared().openHeartShop(values.heartShop);
}

// --- notifications and stage ---

void BaseStatusLayer::appDidBecomeActive() {
    // Sky and hearts wait one second, while the friend-list request below goes out immediately.
    runAction(Sequence::create({DelayTime::create(kAfterReturnDelay), CallFunc::create(this, &BaseStatusLayer::switchBackground)}));
    runAction(Sequence::create({DelayTime::create(kAfterReturnDelay), CallFunc::create(this, &BaseStatusLayer::updateTimeHeart)}));
    // Asked for even when the profile already has its lists, because going to the background
    // detached the requests that were under way.
    getFriendListWithInfo(UserInfo::sharedInfo()->getUserID());
}

void BaseStatusLayer::appDidEnterBackground() { pending_.detachAndDropDownloads(); }

// Shows the new amounts at once, without the counting animation. The notification can also reach a
// screen that has no coin bar.
void BaseStatusLayer::resumeGameDidGetBonus() {
    if (!coinBar_) return;
    coinBar_->updateCreditShow();
    coinBar_->updateDiamondShow();
}

void BaseStatusLayer::switchBackground() {
    if (backdrop_) backdrop_->switchBackground();
}

// Also false when there is no backdrop yet.
bool BaseStatusLayer::isDay() const { return backdrop_ && backdrop_->isDay(); }

// From here on an answer still under way no longer reaches this screen, even if something keeps
// the object alive.
void BaseStatusLayer::onExit() {
    pending_.detachAll();
    Layer::onExit();
}

// --- friend list ---

void BaseStatusLayer::getFriendListWithInfo(const char* userId) {
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    // Listed before it is sent, so there is no moment at which a running request is unknown to the
    // code that detaches it.
    pending_.add(request);
    request->getFriendListWithInfo(userId);
}

void BaseStatusLayer::jsonManagerDidParseGetMessageBoxWithArray(Array*, JSONManager*, String*) {}

void BaseStatusLayer::jsonManagerDidParseGetFriendListWithArray(Array* friends, Dictionary* system, Array* messages,
                                                                 JSONManager*, String* message) {
    // An answer with a message ends here, before anything is written: the profile's lists, the
    // count-down and the badge stay as they were.
    if (message) return;
    UserInfo* profile = UserInfo::sharedInfo();
    Array* inbox = profile->initMessageBoxArray();
    if (messages) {
        if (rankingBar_) rankingBar_->updateMsgLabel(static_cast<int>(messages->count()));
        for (Ref* record : *messages) inbox->addObject(record);
    } else if (rankingBar_) {
        rankingBar_->updateMsgLabel(0);
    }
    // An answer without a count-down leaves the one the rankings show as it was.
    if (auto* countdown = system ? system->objectForKeyAs<String>("countdown") : nullptr)
        profile->setWeeklyCountDownMinute(countdown->intValue());
    // Called before the null test, so an answer without friends still goes through the list's
    // initialisation and merely adds no records.
    Array* list = profile->initFriendListArray();
    if (!friends) return;
    for (Ref* record : *friends) list->addObject(record);
    // Only a list of exactly one record gets the extra ones. An empty answer stays empty, and five
    // records are copied as they are.
    if (friends->count() == 1) StatusFrameRules::appendMascotRecords(list, profile->getUserID());
}

// --- hearts ---

void BaseStatusLayer::updateTimeHeart() {
    UserInfo* profile = UserInfo::sharedInfo();
    // Full hearts need no timer, so the start time is cleared and the label is left alone.
    if (profile->getLife() > UserInfo::kMaxHearts - 1) {
        profile->resetUpdateHeartBeginTime();
        return;
    }
    if (profile->isHeartBeginTimeNotSet()) return;
    // The catch-up may add hearts and move the start time, so life and elapsed seconds are read
    // after it; earlier values would give a label that does not match the hearts.
    profile->updateTimeHeart();
    long elapsed = elapsedSeconds(profile->heartBeginTimeCompareCurrent());
    if (!rankingBar_) return;
    rankingBar_->updateHeartTimeLeftLabel(StatusFrameRules::heartPlateText(profile->getLife(), elapsed).c_str());
    rankingBar_->updateHeartShown(false);
}

// Clears the start time along with the tick. setUp tests that time, so a rebuilt frame does not
// start the tick again until a new one is set.
void BaseStatusLayer::stopHeartTick() {
    unschedule(&BaseStatusLayer::startAddHeartTimer);
    UserInfo::sharedInfo()->resetUpdateHeartBeginTime();
}

void BaseStatusLayer::startAddHeartTimer(float) {
    UserInfo* profile = UserInfo::sharedInfo();
    // The tick also ends by itself when other code cleared the start time or filled the hearts
    // since the last second.
    String* text = profile->heartBeginTimeCompareCurrent();
    if (text->getString() == "error" || profile->getLife() >= UserInfo::kMaxHearts) {
        stopHeartTick();
        return;
    }
    long elapsed = elapsedSeconds(text);
    if (rankingBar_) rankingBar_->updateHeartTimeLeftLabel(StatusFrameRules::timeToNextHeart(elapsed).c_str());
    // The heart comes on the tick that shows 00:01; the moved start makes the next tick 15:00.
    if (elapsed % UserInfo::kSecondsPerHeart == UserInfo::kSecondsPerHeart - 1) {
        // With 900 seconds per heart, elapsed 899 leaves remainder 899 and grants one. Moving the
        // start by 900 brings the next tick to elapsed 0, so the same heart is not given twice.
        profile->setLife(profile->getLife() + 1);
        profile->saveExtraTimeLife(profile->getExtraTimeLife() + 1);
        profile->adjustUpdateHeartBeginTime(UserInfo::kSecondsPerHeart);
        if (rankingBar_) rankingBar_->updateHeartShown(true);
    }
    // Tested again because the heart just given may be the last one; the tick then stops in the
    // same second and "+0" replaces the count-down text.
    if (profile->getLife() > UserInfo::kMaxHearts - 1) {
        stopHeartTick();
        if (rankingBar_) rankingBar_->updateHeartTimeLeftLabel("+0");
    }
}
