#include "home/SettingLayer.h"

#include <string>

#include "core/AppNotifications.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/DayNightBackdrop.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LoginAnswerRule.h"
#include "core/LoginRefusalAlert.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemSprite.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/text/Label.h"
#include "home/AboutUsLayer.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "home/SettingBoard.h"
#include "server/JSONManager.h"

using namespace engine;

namespace {

constexpr const char* kBackPicture = "btn_back.png";
constexpr const char* kFont = Fonts::kCaption;
constexpr float kBackCaptionSize = 35;
constexpr float kBackInset = 10;
constexpr float kSoundInset = 20;
constexpr float kTopInset = 20;
constexpr float kEntriesTop = 360;
constexpr float kTallEntriesTop = 550;
constexpr float kEntryGap = 15;
constexpr float kMascotScale = 0.8f;
constexpr float kSoundEntryDelay = 0.1f;
constexpr float kBoardEntryDelay = 0.2f;
constexpr int kBoardZOrder = 1;
constexpr int kMascotZOrder = ScreenLayers::kZOrderFront;
constexpr int kBonusZOrder = ScreenLayers::kZOrderFront;
constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;

struct Entry {
    int tag;
    const char* picture;
    float captionSize;
};
// The order counts: addEntries pairs these rows by index with its own list of captions and loops
// over exactly three, so a new entry needs a change in all three places.
constexpr Entry kEntries[] = {{SettingLayer::kTagHowToPlayEntry, "btn_14.png", 45},
                              {SettingLayer::kTagLoginEntry, "btn_08.png", 38},
                              {SettingLayer::kTagAboutUsEntry, "btn_09.png", 38}};

UserInfo* profile() { return UserInfo::sharedInfo(); }

bool isLoggedIn() { return ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn(); }

// Gives the caption only for the moment it is asked, when the entries are built. Later login
// changes reach the button through setLoginCaption.
const char* loginCaptionKey() { return isLoggedIn() ? "LOGOUT_FROM_FACEBOOK" : "LOGIN_TO_FACEBOOK"; }

// Returns an empty string when there is no session or no such key. Otherwise the pointer belongs
// to the session's string, so a caller that keeps the value must copy it.
const char* sessionValue(const char* key) {
    Dictionary* session = profile()->getFacebookUserInfo();
    auto* value = session ? session->objectForKeyAs<String>(key) : nullptr;
    return value ? value->getCString() : "";
}

// Uses the landing screen's two pictures, so both screens show the same day and night, but under
// this screen's own tags.
DayNightBackdrop::Settings settingsSky() {
    return {SettingLayer::kTagBackdrop, SettingLayer::kTagCloud, MainLayer::kDayBackdrop, MainLayer::kNightBackdrop,
            "", "", Vec2(0, 0), Vec2(0, 0), 2.0f};
}

}  // namespace

SettingLayer* SettingLayer::create(SettingPushFromLayer pushFrom) {
    return createAutoreleased<SettingLayer>(pushFrom);
}

SettingLayer::SettingLayer() = default;

// Backs up onExit, which removes the one observer that onEnter adds, so that no notification can
// reach a destroyed screen.
SettingLayer::~SettingLayer() { NotificationCenter::getInstance()->removeAllObservers(this); }

// The parts must be built before startEntrance, which looks them up by tag and animates those it
// finds. A missing sky or board is only logged and init still succeeds, so later code has to allow
// for a null board.
bool SettingLayer::init(SettingPushFromLayer pushFrom) {
    if (!Layer::init()) return false;
    pushFromLayer_ = pushFrom;
    currentViewType_ = kSettingViewTypeBoard;
    backdrop_ = std::make_unique<DayNightBackdrop>(settingsSky());
    if (!backdrop_->build(this)) log("SettingLayer: the settings screen shows no sky");
    if (!addBoard()) log("SettingLayer: no board picture; the screen shows no entries");
    addTopMenu();
    addMascots();
    addIndicator();
    startEntrance();
    return true;
}

// --- composition ---

bool SettingLayer::addBoard() {
    Sprite* board = SettingBoard::create(getStringWithKey("SETTINGS"), kTagTitle);
    if (!board) return false;
    // The board starts at scale zero and is grown by startEntrance; its entries are its children
    // and grow with it.
    board->setScale(0);
    addChild(board, kBoardZOrder, kTagBoard);
    addEntries(board);
    return true;
}

// The entries are placed by the window's size although they sit on the board.
void SettingLayer::addEntries(Sprite* board) {
    const Size window = Director::getInstance()->getWinSize();
    const float top = CustomUtilities::isIphone5() ? kTallEntriesTop : kEntriesTop;
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    board->addChild(menu, 0, kTagEntryMenu);
    const char* captions[] = {"HOW_TO_PLAY", loginCaptionKey(), "ABOUT_US"};
    for (int i = 0; i < 3; ++i) {
        const Entry& entry = kEntries[i];
        Sprite* picture = Sprite::create(entry.picture);
        CustomMenuItemSprite* button =
            picture ? CustomMenuItemSprite::create(picture, nullptr, this, &SettingLayer::onMenuButtonClick) : nullptr;
        // A skipped entry leaves a gap, because the positions below depend on the index and not on
        // how many buttons were made.
        if (!button) continue;
        const Size& size = button->getContentSize();
        // Each entry sits one button height plus the gap below the last. With a window 960 high,
        // buttons 100 high and a top of 360, the centres are at 550, 435 and 320. Even spacing
        // relies on the three pictures being equally high, as each button uses its own height.
        button->setPosition(window.width / 2, window.height - size.height / 2 - top - i * (size.height + kEntryGap));
        button->setTag(entry.tag);
        if (Label* caption = Label::create(getStringWithKey(captions[i]), kFont, entry.captionSize, size,
                                           TextHAlignment::Center, TextVAlignment::Center)) {
            caption->setColor(CustomUtilities::getWhiteColor());
            caption->setPosition(size.width / 2, size.height / 2);
            // Only the login caption gets a tag, because getLoginLabel must find it again when the
            // login state changes.
            button->addChild(caption, 0, entry.tag == kTagLoginEntry ? kTagLoginCaption : Node::kInvalidTag);
        }
        menu->addChild(button);
        LumoraAnimation::pombleAnimationWithObject(button);
    }
}

void SettingLayer::addTopMenu() {
    const Size window = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    // The menu joins the screen before it is filled, since setBackTitle below reaches the back
    // button through getTopMenu.
    addChild(menu, kBoardZOrder, kTagTopMenu);
    if (Sprite* picture = Sprite::create(kBackPicture)) {
        CustomMenuItemSprite* back = CustomMenuItemSprite::create(picture, nullptr, this, &SettingLayer::onDefaultBack);
        const Size& size = back->getContentSize();
        back->setPosition(size.width / 2 + kBackInset, window.height - size.height / 2 - kTopInset);
        back->setScale(0);
        back->setTag(kTagBackButton);
        if (Label* caption = Label::create("", kFont, kBackCaptionSize)) {
            caption->setColor(CustomUtilities::getWhiteColor());
            caption->setPosition(size.width / 2, size.height / 2);
            back->addChild(caption, 0, kTagBackCaption);
        }
        menu->addChild(back);
        // The caption was created empty and is filled here, once the button is tagged and in the
        // menu; any earlier, getBackButton would not find it and the text would be dropped without
        // notice.
        setBackTitle(getStringWithKey(SettingBackRoute::captionKey(pushFromLayer_, kSettingViewTypeBoard)));
    }
    if (Sprite* picture = Sprite::create(profile()->currentSoundOnOffImgStr()->getString())) {
        CustomMenuItemSprite* sound = CustomMenuItemSprite::create(picture, nullptr, this, &SettingLayer::onSoundClick);
        const Size& size = sound->getContentSize();
        sound->setPosition(window.width - size.width / 2 - kSoundInset, window.height - size.height / 2 - kTopInset);
        sound->setScale(0);
        sound->setTag(kTagSoundButton);
        menu->addChild(sound);
    }
}

void SettingLayer::addMascots() {
    const Size window = Director::getInstance()->getWinSize();
    struct Mascot {
        const char* picture;
        int tag;
        Vec2 anchor;
        Vec2 position;
    };
    // The anchors are the lower left and lower right corners. In a window 640 wide the right
    // mascot's edge is therefore at 630, while the left one starts 20 points below the window's
    // bottom.
    const Mascot mascots[] = {{"zizo2.png", kTagLeftMascot, Vec2(0, 0), Vec2(0, -20)},
                              {"vozid2.png", kTagRightMascot, Vec2(1, 0), Vec2(window.width - 10, 0)}};
    for (const Mascot& m : mascots) {
        Sprite* mascot = Sprite::create(m.picture);
        if (!mascot) continue;
        mascot->setAnchorPoint(m.anchor);
        mascot->setPosition(m.position);
        // The mascots start fully transparent, and their entry begins with jumpMascotsUp at the
        // end of startEntrance.
        mascot->setOpacity(0);
        if (!CustomUtilities::isIphone5()) mascot->setScale(kMascotScale);
        addChild(mascot, kMascotZOrder, m.tag);
    }
}

void SettingLayer::addIndicator() {
    LMLoadingIndicator* indicator = LMLoadingIndicator::create();
    if (!indicator) return;
    indicator->setPosition(0, 0);
    addChild(indicator, kMascotZOrder, kTagIndicator);
    indicator->centerIndicator();
}

// The parts come in staggered: the back button at once, the sound button after 0.1 and the board
// after 0.2. Each top button goes on to its second animation through didShowButtonCallback.
void SettingLayer::startEntrance() {
    if (Menu* menu = getTopMenu()) {
        if (Node* back = menu->getChildByTag(kTagBackButton))
            LumoraAnimation::jellyAnimationWithObject(back, CallFuncN::create(this, &SettingLayer::didShowButtonCallback), 0);
        if (Node* sound = menu->getChildByTag(kTagSoundButton))
            LumoraAnimation::jellyAnimationWithObject(
                sound, CallFuncN::create(this, &SettingLayer::didShowButtonCallback), kSoundEntryDelay);
    }
    if (Sprite* board = getBoard()) LumoraAnimation::scaleToOriginalWithObject(board, nullptr, kBoardEntryDelay);
    jumpMascotsUp();
}

void SettingLayer::jumpMascotsUp() {
    for (int tag : {kTagLeftMascot, kTagRightMascot})
        if (Node* mascot = getChildByTag(tag)) LumoraAnimation::jumpUpAnimatedWithObject(mascot, nullptr, 0);
}

void SettingLayer::didShowButtonCallback(Node* button) { LumoraAnimation::pombleAnimationWithObject(button); }

// --- accessors ---

Menu* SettingLayer::getTopMenu() const { return dynamic_cast<Menu*>(getChildByTag(kTagTopMenu)); }

Sprite* SettingLayer::getBoard() const { return dynamic_cast<Sprite*>(getChildByTag(kTagBoard)); }

// The entry menu hangs on the board and not on the screen, so without a board there is no menu and
// getLoginLabel gives null as well.
Menu* SettingLayer::getEntryMenu() const {
    Sprite* board = getBoard();
    return board ? dynamic_cast<Menu*>(board->getChildByTag(kTagEntryMenu)) : nullptr;
}

MenuItemSprite* SettingLayer::getBackButton() const {
    Menu* menu = getTopMenu();
    return menu ? dynamic_cast<MenuItemSprite*>(menu->getChildByTag(kTagBackButton)) : nullptr;
}

Label* SettingLayer::getLoginLabel() const {
    Menu* menu = getEntryMenu();
    Node* entry = menu ? menu->getChildByTag(kTagLoginEntry) : nullptr;
    return entry ? dynamic_cast<Label*>(entry->getChildByTag(kTagLoginCaption)) : nullptr;
}

LMLoadingIndicator* SettingLayer::getIndicator() const {
    return dynamic_cast<LMLoadingIndicator*>(getChildByTag(kTagIndicator));
}

// The backdrop is made in init, so until then this answers false and getStarArray gives null.
bool SettingLayer::getIsDayBackground() const { return backdrop_ && backdrop_->isDay(); }

Array* SettingLayer::getStarArray() const { return backdrop_ ? backdrop_->getStarList() : nullptr; }

// Takes the finished text, unlike setLoginCaption, which takes a key and looks the text up itself.
void SettingLayer::setBackTitle(const char* title) {
    MenuItemSprite* back = getBackButton();
    auto* caption = back ? dynamic_cast<Label*>(back->getChildByTag(kTagBackCaption)) : nullptr;
    if (caption) caption->setString(title ? title : "");
}

void SettingLayer::setLoginCaption(const char* key) {
    if (Label* caption = getLoginLabel()) caption->setString(getStringWithKey(key));
}

void SettingLayer::disableAllBtns() {
    if (Menu* menu = getTopMenu()) menu->setEnabled(false);
    if (Menu* menu = getEntryMenu()) menu->setEnabled(false);
}

// The entries come back only while the board is the current view. Otherwise closing a box over an
// open panel would wake the buttons of the hidden board.
void SettingLayer::enableAllBtns() {
    if (Menu* menu = getTopMenu()) menu->setEnabled(true);
    if (Menu* menu = getEntryMenu()) menu->setEnabled(boardShown_);
}

// Shrinks the board and passes control to openPanel when the animation ends. boardShown_ drops
// first, so an enableAllBtns call during the animation cannot turn the entries on again. Without a
// board nothing happens and no panel opens.
void SettingLayer::hideBoard(void (SettingLayer::*openPanel)(Node*)) {
    Sprite* board = getBoard();
    if (!board) return;
    boardShown_ = false;
    if (Menu* menu = getEntryMenu()) menu->setEnabled(false);
    LumoraAnimation::scaleToZeroWithObject(board, CallFuncN::create(this, openPanel), 0);
}

// --- stage ---

void SettingLayer::onEnter() {
    NotificationCenter::getInstance()->addObserver(this, &SettingLayer::appDidBecomeActive,
                                                   AppNotifications::kAppDidBecomeActive);
    Layer::onEnter();
}

// A login answer that arrives after the screen has gone reaches nobody.
void SettingLayer::onExit() {
    requests_.detachAll();
    NotificationCenter::getInstance()->removeObserver(this, AppNotifications::kAppDidBecomeActive);
    Layer::onExit();
}

// --- day and night ---

void SettingLayer::appDidBecomeActive(Ref*) {
    // The sky is not switched within the notification but after a delay. Each activation queues
    // its own call, so two in quick succession lead to two.
    runAction(Sequence::create(
        {DelayTime::create(kBackdropSwitchDelay), CallFunc::create(this, &SettingLayer::switchBackground)}));
}

void SettingLayer::switchBackground() {
    if (backdrop_) backdrop_->switchBackground();
}

void SettingLayer::addBgCloud() {
    if (backdrop_) backdrop_->addBgCloud();
}

void SettingLayer::addBgStar() {
    if (backdrop_) backdrop_->addBgStar();
}

// --- entries, panels and back ---

void SettingLayer::onMenuButtonClick(Ref* sender) {
    auto* entry = dynamic_cast<Node*>(sender);
    if (!entry) return;
    switch (entry->getTag()) {
        case kTagHowToPlayEntry:
            hideBoard(&SettingLayer::showHowToPlayLayer);
            break;
        case kTagLoginEntry:
            // The buttons stay off until the bubble is answered or the login ends, which keeps a
            // second tap from starting another one. Each way out has to call enableAllBtns.
            disableAllBtns();
            if (isLoggedIn()) {
                BaseBubbleLayer* bubble = BaseBubbleLayer::create(kBubbleSizeNormal, getStringWithKey("ALERT_ASK_LOGOUT"),
                                                                  getStringWithKey("LOG_OUT"));
                if (!bubble) {
                    enableAllBtns();
                    return;
                }
                bubble->setPosition(0, 0);
                bubble->setDelegate(this);
                addChild(bubble, kBoxZOrder, kTagLogoutBubble);
            } else {
                ShareManager::sharedInstance()->loginFacebook();
            }
            break;
        case kTagAboutUsEntry:
            hideBoard(&SettingLayer::showAboutLayer);
            break;
        default:
            break;
    }
}

// The node is the board whose shrinking has just ended; CallFuncN passes it and it is not needed
// here.
void SettingLayer::showAboutLayer(Node*) { triggerView(kSettingViewTypeAboutUs); }

void SettingLayer::showHowToPlayLayer(Node*) { triggerView(kSettingViewTypeHowToPlay); }

// The one switch between views: a panel's number opens that panel, the board's number closes the
// open one, and any other number is ignored.
void SettingLayer::triggerView(int view) {
    switch (view) {
        case kSettingViewTypeAboutUs:
        case kSettingViewTypeHowToPlay:
            showPanel(view);
            break;
        case kSettingViewTypeBoard:
            closePanel();
            break;
        default:
            break;
    }
}

void SettingLayer::showPanel(int view) {
    const bool aboutUs = view == kSettingViewTypeAboutUs;
    const int tag = aboutUs ? kTagAboutUs : kTagHowToPlay;
    setBackTitle(getStringWithKey(SettingBackRoute::captionKey(pushFromLayer_, view)));
    if (MenuItemSprite* back = getBackButton()) back->setTarget(this, &SettingLayer::onAboutBack);
    Node* panel = getChildByTag(tag);
    if (!panel) {
        panel = aboutUs ? static_cast<Node*>(AboutUsLayer::create()) : ScreenNavigator::shared().makeHowToPlayPanel();
        if (panel) {
            panel->setScale(0);
            addChild(panel, kBoardZOrder, tag);
        }
    }
    if (panel) LumoraAnimation::scaleToOriginalWithObject(panel, nullptr, 0);
    currentViewType_ = view;
    if (aboutUs) return;
    for (int mascotTag : {kTagLeftMascot, kTagRightMascot})
        if (Node* mascot = getChildByTag(mascotTag)) LumoraAnimation::moveDownAnimatedWithObject(mascot, nullptr, 0);
}

void SettingLayer::closePanel() {
    // Which panel to close is read from currentViewType_, so this must come before the reset to
    // the board further down.
    const bool aboutUs = currentViewType_ == kSettingViewTypeAboutUs;
    Node* panel = getChildByTag(aboutUs ? kTagAboutUs : kTagHowToPlay);
    if (aboutUs)
        if (auto* about = dynamic_cast<AboutUsLayer*>(panel)) about->stopAutoScroll();
    if (panel) {
        LumoraAnimation::scaleToZeroWithObject(panel, CallFuncN::create(this, &SettingLayer::didShowSettingItemCallback),
                                               0);
    } else {
        // With no panel there is no animation to wait for, so the board is brought back directly;
        // otherwise the screen would stay without its entries.
        didShowSettingItemCallback();
    }
    setBackTitle(getStringWithKey(SettingBackRoute::captionKey(pushFromLayer_, kSettingViewTypeBoard)));
    MenuItemSprite* back = getBackButton();
    if (back) back->setTarget(this, &SettingLayer::onDefaultBack);
    currentViewType_ = kSettingViewTypeBoard;
    boardShown_ = true;
    // The entries follow the top menu's state: if a login or a box has turned all buttons off,
    // they stay off here, and the later enableAllBtns turns them on because boardShown_ is already
    // true.
    if (Menu* menu = getEntryMenu()) menu->setEnabled(getTopMenu() && getTopMenu()->isEnabled());
    if (back) LumoraAnimation::pombleAnimationWithObject(back);
    jumpMascotsUp();
}

void SettingLayer::didShowSettingItemCallback(Node*) {
    if (Sprite* board = getBoard()) LumoraAnimation::scaleToOriginalWithObject(board, nullptr, 0);
}

void SettingLayer::didShowAboutUsLayerCallback(Node*) {}

void SettingLayer::onAboutBack(Ref*) { triggerView(kSettingViewTypeBoard); }

void SettingLayer::onDefaultBack(Ref*) {
    ScreenNavigator::shared().leaveSettings(pushFromLayer_);
}

void SettingLayer::onSoundClick(Ref* sender) {
    // The setting is switched before the picture is asked for, so the button shows the new state.
    // If that picture cannot be loaded, the old one stays although the setting has changed.
    profile()->triggerBackgroundMusicOnOff();
    auto* button = dynamic_cast<MenuItemSprite*>(sender);
    if (!button) return;
    if (Sprite* picture = Sprite::create(profile()->currentSoundOnOffImgStr()->getString())) button->setNormalImage(picture);
    LumoraAnimation::pombleAnimationWithObject(button);
}

// --- the social-network login and logout ---

void SettingLayer::baseBubbleLayerDidClickClose(BaseBubbleLayer*) {
    enableAllBtns();
    removeChildByTag(kTagLogoutBubble, true);
}

void SettingLayer::baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer*) {
    // Only the logout is asked for here; clearing the profile and leaving the screen are left to
    // facebookDidLogoutCallback.
    ShareManager::sharedInstance()->logoutFacebook();
    enableAllBtns();
    removeChildByTag(kTagLogoutBubble, true);
}

void SettingLayer::stopIndicator() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
}

// Shared by login start, login failure and logout. The profile counts as unfilled from here until
// applyAcceptedLogin marks it as set.
void SettingLayer::clearLoginState() {
    profile()->destroyAllCache();
    profile()->setIsUserDataSet(false);
}

void SettingLayer::facebookDidLoginSuccessCallback() {
    stopIndicator();
    clearLoginState();
    // Copied into strings of its own, so the pointers handed to loginWithInfo stay valid even if
    // the session dictionary changes during the call.
    const std::string token = sessionValue("token");
    const std::string expiry = sessionValue("expirydate");
    loginWithInfo(token.c_str(), expiry.c_str(), kTagLoginRequest);
}

// Undoes what the tap on the login entry began: the caption offers the login again and the buttons
// come back on.
void SettingLayer::facebookDidLoginFailCallback() {
    setLoginCaption("LOGIN_TO_FACEBOOK");
    enableAllBtns();
    clearLoginState();
}

// The screen goes first; the profile is cleared on the way to the landing screen.
void SettingLayer::facebookDidLogoutCallback() {
    ScreenNavigator::shared().openLanding();
    clearLoginState();
}

void SettingLayer::loginWithInfo(const char* token, const char* expiryDate, int tag) {
    disableAllBtns();
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
    JSONManager* request = JSONManager::create();
    // Tag, delegate and the entry in requests_ are all set before the request is sent, so an
    // answer finds its receiver and onExit can detach the request.
    request->setTag(tag);
    request->setDelegate(this);
    requests_.add(request);
    request->loginWithInfo(token, expiryDate);
}

// A refused login leaves the profile as unfilled as the login's start made it.
void SettingLayer::jsonManagerDidParseLoginWithDict(Dictionary* answer, JSONManager*, String* message) {
    // The buttons come on before the outcome is known, so the screen stays usable if no box can be
    // made; showBox turns them off again when there is one.
    enableAllBtns();
    stopIndicator();
    if (message) {
        // A message means that the game server refused the login. The social-network session is
        // ended too, so that isLoggedIn does not go on reporting a login the game did not accept.
        ShareManager::sharedInstance()->logoutFacebook();
        if (BaseAlertLayer* box = LoginRefusalAlert::create(answer, message)) showBox(box, Node::kInvalidTag);
        return;
    }
    applyAcceptedLogin(answer);
}

void SettingLayer::applyAcceptedLogin(Dictionary* answer) {
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Facebook_Login"));
    // The old cache goes before the answer is applied; in the other order the clearing could take
    // the new player's values with it.
    profile()->destroyAllCache();
    profile()->setIsGuest(false);
    profile()->setIsUserDataSet(true);
    setLoginCaption("LOGOUT_FROM_FACEBOOK");
    LoginAnswerRule::applyToProfile(answer);
    // The present bonus goes in along with the answer, and the result replaces it before isDue is
    // asked, as popBonus reads its day, type and amount from this field.
    dailyBonus_ = DailyBonus::fromAnswer(answer, dailyBonus_);
    if (dailyBonus_.isDue()) popBonus();
}

// Turns the buttons off until baseAlertLayerDidClickClose turns them on. The box is removed there
// by its pointer and not by its tag, so the refusal box can do without one.
void SettingLayer::showBox(BaseAlertLayer* box, int tag) {
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, kBoxZOrder, tag);
    disableAllBtns();
}

// Ends the wait in the same way as an answer does. The code only goes into the alert; the login
// caption and the cleared profile stay as they are.
void SettingLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    enableAllBtns();
    stopIndicator();
    if (BaseAlertLayer* box = CustomUtilities::noConnectionAlert(code)) showBox(box, kTagFailureBox);
}

void SettingLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    // The buttons are enabled even when no box is passed, so the screen cannot stay locked.
    if (alert) alert->removeFromParentAndCleanup(true);
    enableAllBtns();
}

void SettingLayer::popBonus() {
    disableAllBtns();
    LoginBonusLayer* popup = LoginBonusLayer::create(dailyBonus_.day, dailyBonus_.rewardType, dailyBonus_.amount);
    // Without a popup there would be no close callback to turn the buttons on again, so it is done
    // here.
    if (!popup) {
        enableAllBtns();
        return;
    }
    popup->setPosition(0, 0);
    popup->setDelegate(this);
    addChild(popup, kBonusZOrder, kTagBonusPopup);
}

void SettingLayer::loginBonusLayerDidClickClose() {
    // The callback does not say which popup was closed, so it is found by the tag popBonus gave
    // it.
    removeChildByTag(kTagBonusPopup, true);
    enableAllBtns();
}
