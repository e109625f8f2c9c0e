#include "home/MainLayer.h"

#include <cstdlib>
#include <string>

#include "BuildSettings.h"
#include "core/AndroidBridge.h"
#include "core/AppNotifications.h"
#include "core/BaseAlertLayer.h"
#include "core/BaseBubbleLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LoginAnswerRule.h"
#include "core/LoginRefusalAlert.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/StoredKeys.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/audio/AudioEngine.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/pictures/Sprite.h"
#include "engine/base/String.h"
#include "engine/pictures/TextureCache.h"
#include "home/LandingBoxes.h"
#include "home/LandingLogin.h"
#include "home/LandingPrompts.h"
#include "home/LoginBonusLayer.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"

using namespace engine;

namespace {

constexpr const char* kCaptionFont = Fonts::kCaption;
constexpr float kCaptionSize = 45;
constexpr float kTallWindowHeight = 1136;
constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;
constexpr int kPromptZOrder = 1;
constexpr int kIndicatorZOrder = ScreenLayers::kZOrderFront;

// The six pieces, added from 7 down to 2: offsets from (W/2, H - h/2).
struct PiecePlace {
    int number;
    float dx;
    float dy;
};
constexpr PiecePlace kPieces[] = {{7, 70, -110},  {6, -280, -360}, {5, 250, -180},
                                  {4, 350, -780}, {3, -370, -830}, {2, -250, 200}};
// The delay is base + step * number, so the pieces appear in the opposite order to the table:
// piece 2 at 0.2 + 0.04 = 0.24 s, piece 7 at 0.2 + 0.14 = 0.34 s.
constexpr float kPieceDelayBase = 0.2f;
constexpr float kPieceDelayStep = 0.02f;

// The mascots in the decor layer: start and end offsets from (W/2, H - h/2 + y0).
struct MascotPlace {
    const char* picture;
    float startX, startY, endX, endY;
    float delay;
};
// The delays fall down the table, so the last entry moves first, at 0.5 s, and the first entry
// last, at 0.9 s. The first one, for example, goes from -170 to -70, a rise of 100 points in
// kMascotMove seconds.
constexpr MascotPlace kMascots[] = {
    {"landing_veve.png", -20, -170, -20, -70, 0.9f},    {"landing_rura.png", -100, -230, -150, -230, 0.8f},
    {"landing_vizuv.png", 75, -215, 125, -215, 0.7f},   {"landing_zizo.png", 80, -510, 100, -410, 0.6f},
    {"landing_vozid.png", -52, -360, -72, -260, 0.5f}};
constexpr float kMascotMove = 0.1f;
// With H the window height and h the picture's, the title's centre is at H - h/2 - 492 +
// decorShift(): 498 - h/2 in a 960-point window, 574 - h/2 in an 1136-point one. Its 0.4 s delay
// puts it ahead of every mascot.
constexpr float kTitleDrop = 492;
constexpr float kTitleDelay = 0.4f;
constexpr float kDecorScale = 0.9f;

// The day clouds in the parallax layer: offsets (W + x, H - ch/2 - y).
struct CloudPlace {
    const char* picture;
    float ratioX, ratioY, x, y;
};
constexpr CloudPlace kClouds[] = {{"landing_cloud03.png", 0.3f, 0.1f, 300, 120}, {"landing_cloud02.png", 0.2f, 0.1f, 100, 200},
                                  {"landing_cloud01.png", 0.4f, 0.1f, 0, 300},   {"landing_cloud03.png", 0.2f, 0.1f, 550, 210},
                                  {"landing_cloud02.png", 0.25f, 0.1f, 750, 310}, {"landing_cloud01.png", 0.5f, 0.1f, 0, 40}};
// One sweep takes 130 seconds and moves the parallax node 12 window widths to the left. A cloud
// covers that distance times its ratioX: 6 widths at 0.5, 2.4 widths at 0.2.
constexpr float kCloudSweep = 130;
constexpr float kCloudSweepWindows = 12;

// The night stars at (W + x, H + y).
constexpr float kStars[][2] = {{-90, -180}, {-500, -200}, {-30, -830}, {-600, -580},
                               {-250, -80}, {-55, -360},  {-560, -400}};
constexpr const char* kLights[] = {"landing_light1.png", "landing_light2.png", "landing_light3.png"};

// The index decides both the place, from the top down, and the tag, kTagSettingsButton + i, so
// reordering the entries also changes what each button does. The null entry is the sound button,
// whose picture depends on the profile and is looked up when the menu is built.
constexpr const char* kTopButtons[] = {"btn_setting_small.png", nullptr, "btn_fb.png"};
constexpr float kTopButtonInset = 40;
constexpr float kTopButtonTop = 20;
constexpr float kTopButtonGap = 20;
constexpr float kTopButtonStep = 0.05f;

constexpr float kBottomButtonInset = 60;
constexpr float kBottomButtonRise = 30;
constexpr float kLoginCaptionTurn = -7;
constexpr float kGuestCaptionTurn = 7;
constexpr float kFirstButtonDelay = 0.1f;
constexpr float kSecondButtonDelay = 0.2f;

constexpr float kBubbleDelay = 0.1f;
constexpr float kBonusDelay = 0.2f;

// An exact comparison: a window of any height other than 1136 gets the ordinary layout, with the
// decor layer scaled to 0.9.
bool isTallWindow() { return Director::getInstance()->getWinSize().height == kTallWindowHeight; }
// How far the mascots and the title sit from their 960-point places, and the bottom buttons.
float decorShift() { return isTallWindow() ? -70 : 30; }
float buttonRise() { return isTallWindow() ? 30 : 0; }

KeyValueStore* store() { return KeyValueStore::getInstance(); }
UserInfo* profile() { return UserInfo::sharedInfo(); }

// Lets a backdrop or button be built even when its picture cannot be loaded; a button made this
// way takes its size from the empty sprite.
Node* pictureOrEmpty(const std::string& picture) {
    Sprite* sprite = Sprite::create(picture);
    return sprite ? sprite : Sprite::create();
}

// Gives an empty string when there is no session or no such key, never null. Otherwise the pointer
// leads into a string held by the session dictionary, so copy it before anything that may drop
// that dictionary.
const char* facebookValue(const char* key) {
    Dictionary* session = profile()->getFacebookUserInfo();
    if (!session) return "";
    auto* value = session->objectForKeyAs<String>(key);
    return value ? value->getCString() : "";
}

}  // namespace

// The object is deleted directly when init fails, since it enters the autorelease pool only after
// success. The argument has no effect on the screen.
MainLayer* MainLayer::create(int unused) {
    auto* screen = new MainLayer();
    if (!screen->init(unused)) {
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

// The requests are detached before their array is released, because afterwards there would be no
// way to reach them and clear their pointer to this screen. The null tests cover an init that
// failed before the arrays were made.
MainLayer::~MainLayer() {
    NotificationCenter::getInstance()->removeAllObservers(this);
    detachPendingRequests();
    for (Array* owned : {starArray_, lightArray_, pendingRequests_}) {
        if (!owned) continue;
        owned->removeAllObjects();
        owned->release();
    }
}

bool MainLayer::init(int) {
    if (!Layer::init()) return false;
    HttpClient::getInstance()->dropAllButNewestWaiting();
    starArray_ = Array::create();
    lightArray_ = Array::create();
    pendingRequests_ = Array::create();
    starArray_->retain();
    lightArray_->retain();
    pendingRequests_->retain();
    NotificationCenter::getInstance()->addObserver(this, &MainLayer::appDidBecomeActive,
                                                  AppNotifications::kAppDidBecomeActive);
    playMusicUnlessPlaying();
    if (!addBackdrop()) return false;
    isDayBackground_ = CustomUtilities::isDayTime();
    if (isDayBackground_) {
        addBgCloud();
    } else {
        addBgStar();
    }
    addPieces();
    addDecorLayer();
    if (isDayBackground_) addLandingLight();
    addTopMenu();
    addIndicator();
    return true;
}

// Music already playing, on the way back from another screen, goes on uninterrupted.
void MainLayer::playMusicUnlessPlaying() {
    AudioEngine* audio = AudioEngine::getInstance();
    // Starts the looping track only when the profile reports music on and the audio engine is
    // silent; with the profile reporting it off, nothing is started.
    if (profile()->isBackgroundMusicPlaying() && !audio->isBackgroundMusicPlaying())
        audio->playBackgroundMusic(kMusic, true);
}

// The picture is anchored at its lower left corner and drawn at twice its size. The tag lets
// switchBackground find the node and swap its texture, which leaves position and scale as set
// here.
bool MainLayer::addBackdrop() {
    Node* backdrop = pictureOrEmpty(CustomUtilities::isDayTime() ? kDayBackdrop : kNightBackdrop);
    if (!backdrop) return false;
    backdrop->setAnchorPoint(Vec2(0, 0));
    backdrop->setPosition(0, 0);
    backdrop->setScale(2);
    addChild(backdrop, 0, kTagBackdrop);
    return true;
}

void MainLayer::addBgCloud() {
    Size window = Director::getInstance()->getWinSize();
    ParallaxNode* clouds = ParallaxNode::create();
    for (const CloudPlace& place : kClouds) {
        Sprite* cloud = Sprite::create(place.picture);
        if (!cloud) continue;
        // With the anchor at the lower left and an offset of W + x, where x is at least 0, every
        // cloud starts beyond the window's right edge.
        cloud->setAnchorPoint(Vec2(0, 0));
        float height = cloud->getContentSize().height;
        clouds->addChild(cloud, -1, Vec2(place.ratioX, place.ratioY),
                         Vec2(window.width + place.x, window.height - height / 2 - place.y));
    }
    clouds->setPosition(0, 0);
    // After each sweep Place puts the node back at the origin, which returns all the clouds to
    // their starting offsets at once; without it every round would carry them further left.
    clouds->runAction(RepeatForever::create(Sequence::create(
        {MoveBy::create(kCloudSweep, Vec2(-kCloudSweepWindows * window.width, 0)), Place::create(Vec2(0, 0))})));
    addChild(clouds, 0, kTagCloudLayer);
}

// The stars start transparent and are brought in by their animation. starArray_ keeps them because
// they share no tag, and switchBackground needs to find them again to remove them by day.
void MainLayer::addBgStar() {
    Size window = Director::getInstance()->getWinSize();
    for (const auto& place : kStars) {
        Sprite* star = Sprite::create("landing_star.png");
        if (!star) continue;
        star->setPosition(window.width + place[0], window.height + place[1]);
        star->setOpacity(0);
        addChild(star, 0);
        LumoraAnimation::nightStarAnimationWithObject(star, 0);
        starArray_->addObject(star);
    }
}

// The lights sit in the window's top left corner, with their centres half their own size from the
// edges. Their delays are 0, 1 and 2 seconds; a picture that fails to load is skipped without
// using up a delay, so the next one takes its turn.
void MainLayer::addLandingLight() {
    Size window = Director::getInstance()->getWinSize();
    float delay = 0;
    for (const char* picture : kLights) {
        Sprite* light = Sprite::create(picture);
        if (!light) continue;
        const Size& size = light->getContentSize();
        light->setPosition(size.width / 2, window.height - size.height / 2);
        light->setOpacity(0);
        addChild(light, 1);
        LumoraAnimation::skyLightAnimationWithObject(light, delay);
        lightArray_->addObject(light);
        delay += 1;
    }
}

void MainLayer::addPieces() {
    Size window = Director::getInstance()->getWinSize();
    for (const PiecePlace& place : kPieces) {
        Sprite* piece = Sprite::create(String::createWithFormat("landing_pomble%d.png", place.number)->getString());
        if (!piece) continue;
        piece->setPosition(window.width / 2 + place.dx, window.height - piece->getContentSize().height / 2 + place.dy);
        // Starts at scale 0 because the animation below grows the piece to full size. Only when
        // that is done does pombleDidAppearCallback start the floating and turning.
        piece->setScale(0);
        addChild(piece, 1);
        LumoraAnimation::scaleToOriginalWithObject(piece, CallFuncN::create(this, &MainLayer::pombleDidAppearCallback),
                                                   kPieceDelayBase + kPieceDelayStep * place.number);
    }
}

// The mascots and the title share one layer so that a single scale shrinks them together in
// windows that are not tall. Each mascot begins transparent at its start offset, then moves and
// fades in over the same time and after the same delay.
void MainLayer::addDecorLayer() {
    Size window = Director::getInstance()->getWinSize();
    Layer* decor = Layer::create();
    decor->setPosition(0, 0);
    // Scaled about the window's centre, the layer's anchor.
    if (!isTallWindow()) decor->setScale(kDecorScale);
    addChild(decor, 1);
    const float y0 = decorShift();
    for (const MascotPlace& place : kMascots) {
        Sprite* mascot = Sprite::create(place.picture);
        if (!mascot) continue;
        float top = window.height - mascot->getContentSize().height / 2 + y0;
        mascot->setPosition(window.width / 2 + place.startX, top + place.startY);
        mascot->setOpacity(0);
        decor->addChild(mascot, 0);
        LumoraAnimation::moveToWithObject(mascot, nullptr, kMascotMove,
                                          Vec2(window.width / 2 + place.endX, top + place.endY), place.delay);
        LumoraAnimation::fadeInWithObject(mascot, nullptr, kMascotMove, place.delay);
    }
    const char* language = getRequestLanguage();
    // The title picture is chosen by language, with English used when the language is null. If the
    // chosen picture does not load, the screen goes without a title; this comes last in the
    // method, so nothing else is lost.
    Sprite* title = Sprite::create(String::createWithFormat("landing_name_%s.png", language ? language : "en")->getString());
    if (!title) return;
    title->setPosition(window.width / 2, window.height - title->getContentSize().height / 2 - kTitleDrop + y0);
    title->setScale(0);
    decor->addChild(title, 0);
    LumoraAnimation::scaleToOriginalWithObject(title, nullptr, kTitleDelay);
}

void MainLayer::addTopMenu() {
    Size window = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1, kTagMenu);
    // top is the upper edge of the next button. With 80-point buttons in a 960-point window it
    // starts at 940, giving a centre at 900; it then drops by 80 + 20 to 840 for a centre at 800,
    // and the third centre is at 700. A button that cannot be made leaves no gap.
    float top = window.height - kTopButtonTop;
    for (int i = 0; i < 3; ++i) {
        const char* picture = kTopButtons[i] ? kTopButtons[i] : profile()->currentSoundOnOffImgStr()->getCString();
        CustomMenuItemSprite* button =
            CustomMenuItemSprite::create(pictureOrEmpty(picture), nullptr, this, &MainLayer::onTopMenuBtnClick);
        if (!button) continue;
        const Size& size = button->getContentSize();
        button->setPosition(window.width - size.width / 2 - kTopButtonInset, top - size.height / 2);
        top -= size.height + kTopButtonGap;
        button->setScale(0);
        button->setTag(kTagSettingsButton + i);
        menu->addChild(button);
        // The buttons pop in 0, 0.05 and 0.1 seconds after the start, and each begins its idle
        // motion through didShowBtnCallback once it has appeared.
        LumoraAnimation::jellyAnimationWithObject(button, CallFuncN::create(this, &MainLayer::didShowBtnCallback),
                                                  static_cast<float>(i) * kTopButtonStep);
    }
}

void MainLayer::addIndicator() {
    LMLoadingIndicator* indicator = LMLoadingIndicator::create();
    if (!indicator) return;
    indicator->setPosition(0, 0);
    addChild(indicator, kIndicatorZOrder, kTagIndicator);
    indicator->centerIndicator();
}

// Null when the menu is absent, which the callers test for. The cast relies on kTagMenu being
// given to no other kind of child.
Menu* MainLayer::getMenu() const { return static_cast<Menu*>(getChildByTag(kTagMenu)); }

LMLoadingIndicator* MainLayer::getIndicator() const {
    return static_cast<LMLoadingIndicator*>(getChildByTag(kTagIndicator));
}

// Without its picture the screen has no indicator, and waits without one.
void MainLayer::startIndicator() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->startAnimating();
}

void MainLayer::stopIndicator() {
    if (LMLoadingIndicator* indicator = getIndicator()) indicator->stopAnimating();
}

void MainLayer::didShowBtnCallback(Node* button) { LumoraAnimation::pombleAnimationWithObject(button); }

void MainLayer::pombleDidAppearCallback(Node* piece) {
    LumoraAnimation::pombleFloatAnimationWithObject(piece);
    LumoraAnimation::pombleRotateAnimationWithObject(piece);
}

// --- stage ---

void MainLayer::onEnter() {
    disableAllBtns();
    runAction(Sequence::create({DelayTime::create(kSessionDelay), CallFunc::create(this, &MainLayer::openFacebookSession)}));
    GameAnalytics::logTimedEvent(kTimedEvent, GameAnalytics::sectionParams("Time_Spent"));
    ScreenNavigator::shared().showMoreGamesPanel(this);
    Layer::onEnter();
}

// An answer that arrives after the screen has gone reaches nobody.
void MainLayer::onExit() {
    GameAnalytics::endTimedEvent(kTimedEvent);
    NotificationCenter::getInstance()->removeObserver(this, AppNotifications::kAppDidBecomeActive);
    detachPendingRequests();
    Layer::onExit();
}

// Clears the delegate of each request still waiting, so that none calls back into a screen that
// has left the stage. Both onExit and the destructor call this; the second call finds an empty
// array and does nothing.
void MainLayer::detachPendingRequests() {
    if (!pendingRequests_) return;
    for (Ref* object : *pendingRequests_) static_cast<JSONManager*>(object)->setDelegate(nullptr);
    pendingRequests_->removeAllObjects();
}

// Prepares and lists a request but does not send it: the caller sets a tag if it needs one, then
// calls the method that sends. Each answer handler must pass the request to forgetRequest, or it
// would stay listed as pending.
JSONManager* MainLayer::sendRequest() {
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    pendingRequests_->addObject(request);
    return request;
}

void MainLayer::forgetRequest(JSONManager* request) { pendingRequests_->removeObject(request); }

// --- the top menu ---

void MainLayer::onTopMenuBtnClick(Ref* sender) {
    auto* button = dynamic_cast<MenuItemSprite*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case kTagSettingsButton:
            openSettings();
            break;
        case kTagSoundButton:
            profile()->triggerBackgroundMusicOnOff();
            // The picture is read again after the switch, so it shows the new state.
            button->setNormalImage(pictureOrEmpty(profile()->currentSoundOnOffImgStr()->getCString()));
            break;
        case kTagSocialPageButton:
            // The page is not opened here; horizontalButtonsAlertDidClickButton opens it when the
            // second choice, YES, is pressed.
            showChoiceBox(kTagLeaveGameBox, "NO", "YES", "ALERT_NOTICE", "ALERT_ASK_LEAVE_GAME");
            break;
        default:
            break;
    }
}

// --- day and night ---

void MainLayer::appDidBecomeActive(Ref*) {
    runAction(Sequence::create(
        {DelayTime::create(kBackdropSwitchDelay), CallFunc::create(this, &MainLayer::switchBackground)}));
}

// For a screen built by day and resumed at night, isDay is false against a stored true: the
// backdrop's texture is swapped, lights and clouds are removed and stars are added. Resuming again
// the same night returns at the comparison, so the stars are not added twice.
void MainLayer::switchBackground() {
    bool isDay = CustomUtilities::isDayTime();
    if (isDay == isDayBackground_) return;
    auto* backdrop = dynamic_cast<Sprite*>(getChildByTag(kTagBackdrop));
    Texture2D* texture = TextureCache::getInstance()->addImage(isDay ? kDayBackdrop : kNightBackdrop);
    if (backdrop && texture) backdrop->setTexture(texture);
    if (isDay) {
        // The nodes leave the screen first and the array is emptied afterwards, so its references
        // hold while the loop is running.
        for (Ref* star : *starArray_) static_cast<Node*>(star)->removeFromParentAndCleanup(true);
        starArray_->removeAllObjects();
        addBgCloud();
        addLandingLight();
    } else {
        for (Ref* light : *lightArray_) static_cast<Node*>(light)->removeFromParentAndCleanup(true);
        lightArray_->removeAllObjects();
        // The clouds need no array: they are children of one parallax node and go with it,
        // together with its endless sweep.
        removeChildByTag(kTagCloudLayer, true);
        addBgStar();
    }
    isDayBackground_ = isDay;
}

// --- buttons ---

void MainLayer::disableAllBtns() {
    if (Menu* menu = getMenu()) menu->setEnabled(false);
}

void MainLayer::enableAllBtns() {
    if (Menu* menu = getMenu()) menu->setEnabled(true);
}

// Makes a button only once per tag; a later call returns the one hideButton had shrunk, still in
// the menu. A new button is at scale 0 and stays invisible until showButton runs.
MenuItem* MainLayer::addBottomButton(const char* picture, const char* captionKey, float captionTurn, int tag,
                                     void (MainLayer::*handler)(Ref*)) {
    Menu* menu = getMenu();
    if (!menu) return nullptr;
    if (auto* existing = static_cast<MenuItem*>(menu->getChildByTag(tag))) return existing;
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(pictureOrEmpty(picture), nullptr, this, handler);
    if (!button) return nullptr;
    Size window = Director::getInstance()->getWinSize();
    const Size& size = button->getContentSize();
    // For a 200 by 100 button in a 640-point-wide window, y is 50 + 30 + 0 = 80, or 110 in a tall
    // window. The login button's centre is then at x = 100 + 60 = 160, the guest button's at 640 -
    // 100 - 60 = 480, and any other tag is centred.
    float y = size.height / 2 + kBottomButtonRise + buttonRise();
    if (tag == kTagFacebookLoginButton) {
        button->setPosition(size.width / 2 + kBottomButtonInset, y);
    } else if (tag == kTagGuestButton) {
        button->setPosition(window.width - size.width / 2 - kBottomButtonInset, y);
    } else {
        button->setPosition(window.width / 2, y);
    }
    button->setScale(0);
    button->setTag(tag);
    // The caption's box is the button's own size, which centres the text on the picture before it
    // is turned.
    if (Label* caption = Label::create(getStringWithKey(captionKey), kCaptionFont, kCaptionSize, size,
                                       TextHAlignment::Center, TextVAlignment::Center)) {
        caption->setColor(CustomUtilities::getWhiteColor());
        caption->setPosition(size.width / 2, size.height / 2);
        caption->setRotation(captionTurn);
        button->addChild(caption);
    }
    menu->addChild(button);
    return button;
}

void MainLayer::showButton(int tag, float delay) {
    Node* button = getMenu() ? getMenu()->getChildByTag(tag) : nullptr;
    if (button) LumoraAnimation::jellyAnimationWithObject(button, LumoraAnimation::breatheWhenDone(), delay);
}

// Shrinks the button but leaves it in the menu under its tag, where addBottomButton and showButton
// find it the next time.
void MainLayer::hideButton(int tag) {
    Node* button = getMenu() ? getMenu()->getChildByTag(tag) : nullptr;
    if (button) LumoraAnimation::scaleToZeroWithObject(button, nullptr, 0);
}

// The login and PLAY menus take turns in the same strip, so each trigger first dismisses the
// other. The flag makes a repeated call do nothing, which matters because several callbacks ask
// for this menu without knowing whether it is already shown.
void MainLayer::triggerLoginMenu() {
    if (isLoginMenuShown_) return;
    dismissPlayOnlyMenu();
    addBottomButton("btn_01.png", "LANDING_FACEBOOK_LOGIN", kLoginCaptionTurn, kTagFacebookLoginButton,
                    &MainLayer::onFacebookLoginClicked);
    addBottomButton("btn_02.png", "GUEST", kGuestCaptionTurn, kTagGuestButton, &MainLayer::onGuestClicked);
    showButton(kTagFacebookLoginButton, kFirstButtonDelay);
    showButton(kTagGuestButton, kSecondButtonDelay);
    isLoginMenuShown_ = true;
}

// The counterpart of triggerLoginMenu: it hides the login and guest buttons before PLAY grows in
// at the centre.
void MainLayer::triggerPlayOnlyMenu() {
    if (isPlayOnlyMenuShown_) return;
    dismissLoginMenu();
    addBottomButton("btn_05.png", "PLAY", 0, kTagPlayButton, &MainLayer::onNewGame);
    showButton(kTagPlayButton, kFirstButtonDelay);
    isPlayOnlyMenuShown_ = true;
}

void MainLayer::dismissLoginMenu() {
    if (!isLoginMenuShown_) return;
    hideButton(kTagFacebookLoginButton);
    hideButton(kTagGuestButton);
    isLoginMenuShown_ = false;
}

void MainLayer::dismissPlayOnlyMenu() {
    if (!isPlayOnlyMenuShown_) return;
    hideButton(kTagPlayButton);
    isPlayOnlyMenuShown_ = false;
}

// --- the social-network session ---

void MainLayer::openFacebookSession() {
    disableAllBtns();
    startIndicator();
    ShareManager::sharedInstance()->openFacebookSession();
}

void MainLayer::facebookDidLoginSuccessCallback() {
    stopIndicator();
    std::string token = facebookValue("token");
    std::string expiry = facebookValue("expirydate");
    switch (LandingLogin::onSocialLoginReported(profile()->getIsGuest(), profile()->getIsUserDataSet())) {
        case LandingLogin::SocialLogin::DropCacheAndLogin:
            profile()->destroyAllCache();
            break;
        case LandingLogin::SocialLogin::ShowPlayMenu:
            enableAllBtns();
            triggerPlayOnlyMenu();
            return;
        case LandingLogin::SocialLogin::ResetAndLogin:
            profile()->destroyAllCache();
            profile()->setIsUserDataSet(false);
            break;
    }
    loginWithInfo(token.c_str(), expiry.c_str(), kTagSocialLogin);
}

void MainLayer::facebookDidLoginFailCallback() {
    stopIndicator();
    triggerLoginMenu();
    enableAllBtns();
    if (!LandingLogin::dropsProfileOnLoginFailure(profile()->getIsGuest())) return;
    profile()->destroyAllCache();
    profile()->setIsUserDataSet(false);
}

// Unlike a failed login, a logout clears the profile for guests too.
void MainLayer::facebookDidLogoutCallback() {
    stopIndicator();
    triggerLoginMenu();
    enableAllBtns();
    profile()->destroyAllCache();
    profile()->setIsUserDataSet(false);
}

void MainLayer::onFacebookLoginClicked(Ref*) {
    if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) return;
    disableAllBtns();
    startIndicator();
    ShareManager::sharedInstance()->loginFacebook();
}

void MainLayer::onGuestClicked(Ref*) {
    showChoiceBox(kTagGuestChoiceBox, "NOT_NOW", "LOG_IN", "GUEST_LOGIN", "ALERT_GUEST_LOGIN");
}

// PLAY needs a live session: without one the press starts a social login and the player stays on
// this screen. With one, the guest mark is cleared before the ranking opens.
void MainLayer::onNewGame(Ref*) {
    if (!ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) {
        ShareManager::sharedInstance()->loginFacebook();
        return;
    }
    profile()->setIsGuest(false);
    pushToRanking();
}

void MainLayer::openSettings() { ScreenNavigator::shared().openSettings(kSettingPushFromMainLayer); }

void MainLayer::pushToRanking() {
    ScreenNavigator::shared().openFriendRanking(true, true, ScreenNavigator::Entrance::Cut);
}

// --- the game-server login ---

void MainLayer::loginWithInfo(const char* accessToken, const char* expiryDate, int tag) {
    disableAllBtns();
    startIndicator();
    JSONManager* request = sendRequest();
    request->setTag(tag);
    request->loginWithInfo(accessToken, expiryDate);
}

void MainLayer::jsonManagerDidParseLoginWithDict(Dictionary* answer, JSONManager* request, String* message) {
    if (!request) return;
    forgetRequest(request);
    const int tag = request->getTag();
    if (tag == kTagSocialLogin) {
        enableAllBtns();
        GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Facebook_Login"));
        stopIndicator();
        if (message) {
            ShareManager::sharedInstance()->logoutFacebook();
            showRefusal(answer, message);
            return;
        }
        profile()->destroyAllCache();
        profile()->setIsUserDataSet(true);
        profile()->setIsGuest(false);
        triggerPlayOnlyMenu();
        applyLoginAnswer(answer);
        showBonusOrPrompts();
    } else if (tag == kTagGuestLogin) {
        GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Guest_Login"));
        stopIndicator();
        if (message) {
            showRefusal(answer, message);
            return;
        }
        profile()->setIsUserDataSet(true);
        applyLoginAnswer(answer);
        switch (LandingLogin::afterGuestLogin(profile()->getIsGuest())) {
            case LandingLogin::AfterLogin::Prompts: showBonusOrPrompts(); break;
            case LandingLogin::AfterLogin::Ranking: pushToRanking(); break;
        }
    }
}

// isPopupAllowed_ and dailyBonus_ are members because they are used later, after delays and closed
// popups, when the answer is no longer at hand. The previous bonus is passed in along with the new
// answer.
void MainLayer::applyLoginAnswer(Dictionary* answer) {
    isPopupAllowed_ = LoginAnswerRule::readVersionAndPopup(answer);
    LoginAnswerRule::applyToProfile(answer);
    dailyBonus_ = DailyBonus::fromAnswer(answer, dailyBonus_);
}

// Only one prompt is up at a time. When a bonus is due, the like and rate check waits until
// loginBonusLayerDidClickClose.
void MainLayer::showBonusOrPrompts() {
    if (dailyBonus_.isDue()) {
        delayForPopBonus();
    } else {
        checkShouldPopLikeRate();
    }
}

void MainLayer::showRefusal(Dictionary* answer, String* message) {
    // The box carries no tag of its own, so closing it matches no follow-up in
    // baseAlertLayerDidClickClose and only re-enables the buttons.
    if (BaseAlertLayer* box = LoginRefusalAlert::create(answer, message)) showBox(box, Node::kInvalidTag, kBoxZOrder);
}

// The tag is how the click handlers later tell the boxes apart, so each box with a follow-up of
// its own needs a distinct one.
void MainLayer::showBox(BaseAlertLayer* box, int tag, int zOrder) {
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, zOrder, tag);
}

// The order of the two keys matters: the handler knows the buttons only as first and second
// choice. NO, YES means the second choice confirms; NOT_NOW, LOG_IN means the first one plays as a
// guest.
void MainLayer::showChoiceBox(int tag, const char* firstKey, const char* secondKey, const char* titleKey,
                              const char* textKey) {
    Array* captions = Array::create();
    captions->addObject(String::create(getStringWithKey(firstKey)));
    captions->addObject(String::create(getStringWithKey(secondKey)));
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions);
    if (!box) return;
    // Comes after the null test, so a box that cannot be built does not leave the buttons disabled
    // with nothing to close.
    disableAllBtns();
    box->setTitleText(getStringWithKey(titleKey));
    box->setContentText(getStringWithKey(textKey));
    showBox(box, tag, kBoxZOrder);
}

// Handles a failure of any request this screen sends, the like and rate report included, and ends
// the social session in each case.
void MainLayer::jsonManagerDidFail(JSONManager* request, const char* code) {
    forgetRequest(request);
    enableAllBtns();
    stopIndicator();
    if (BaseAlertLayer* box = CustomUtilities::noConnectionAlert(code)) showBox(box, kTagNoConnectionBox, kBoxZOrder);
    ShareManager::sharedInstance()->logoutFacebook();
}

// --- boxes ---

void MainLayer::horizontalButtonsAlertDidClickButton(Node* button, BaseAlertLayer* alert) {
    if (!alert) return;
    const int box = alert->getTag();
    const int choice = button ? button->getTag() : Node::kInvalidTag;
    alert->removeFromParentAndCleanup(true);
    enableAllBtns();
    react(LandingBoxes::onChoice(box, choice));
}

void MainLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) {
    if (!alert) return;
    const int box = alert->getTag();
    alert->removeFromParentAndCleanup(true);
    enableAllBtns();
    react(LandingBoxes::onClose(box));
}

void MainLayer::react(LandingBoxes::Reaction reaction) {
    switch (reaction) {
        case LandingBoxes::Reaction::GuestChoiceFirst:
            profile()->setIsGuest(true);
            disableAllBtns();
            startIndicator();
            switch (LandingLogin::onGuestChoice(profile()->getIsUserDataSet())) {
                case LandingLogin::GuestChoice::GuestLogin: loginWithInfo(nullptr, nullptr, kTagGuestLogin); break;
                case LandingLogin::GuestChoice::Ranking: pushToRanking(); break;
            }
            break;
        case LandingBoxes::Reaction::SocialLogin:
            if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) return;
            disableAllBtns();
            startIndicator();
            ShareManager::sharedInstance()->loginFacebook();
            break;
        case LandingBoxes::Reaction::OpenFacebookPage: AndroidBridge::openPlimboFacebookPage(); break;
        case LandingBoxes::Reaction::OpenProductPage:
            AndroidBridge::openURLWithAddressStr(build_settings::kProductPageUrl);
            break;
        case LandingBoxes::Reaction::PromptsDone:
            follow(LandingPrompts::afterPromptsDone(profile()->getIsGuest()));
            break;
        case LandingBoxes::Reaction::Rate:
            GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Rate_Button"));
            removeChildByTag(kTagRateBubble, true);
            likeAndRateWithInfo(profile()->getUserID(), "0");
            AndroidBridge::openURLWithAddressStr(build_settings::kStorePageUrl);
            break;
        case LandingBoxes::Reaction::Like:
            GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Facebook_Like_Button"));
            removeChildByTag(kTagLikeBubble, true);
            likeAndRateWithInfo(profile()->getUserID(), "1");
            AndroidBridge::openPlimboFacebookPage();
            break;
        case LandingBoxes::Reaction::None: break;
    }
}

// --- the prompts after a login ---

void MainLayer::delayForPopBonus() {
    disableAllBtns();
    runAfterDelay(kBonusDelay, &MainLayer::popBonus, kTagPopBonusAction);
}

void MainLayer::popBonus() {
    LoginBonusLayer* popup = LoginBonusLayer::create(dailyBonus_.day, dailyBonus_.rewardType, dailyBonus_.amount);
    if (!popup) {
        // Without a popup there is no NEXT button to press, so its handler is called directly; it
        // re-enables the buttons and goes on to the next prompt.
        loginBonusLayerDidClickClose();
        return;
    }
    popup->setPosition(0, 0);
    popup->setDelegate(this);
    addChild(popup, kPromptZOrder, kTagBonusPopup);
}

void MainLayer::loginBonusLayerDidClickClose() {
    removeChildByTag(kTagBonusPopup, true);
    enableAllBtns();
    checkShouldPopLikeRate();
}

// True when the remainder is 0: a draw of 9 gives true, while 10 and 11 give false.
bool MainLayer::drawsOneInThree() const { return std::rand() % 3 == 0; }

void MainLayer::checkShouldPopLikeRate() {
    const LandingPrompts::Stored stored{store()->getInt(StoredKeys::kFirstLaunch, 0), store()->getInt(kLikeShownKey, 0),
                                        store()->getInt(kGamePlayedOnceKey, 0), store()->getInt(kRateShownKey, 0)};
    switch (LandingPrompts::next(stored, [this] { return drawsOneInThree(); })) {
        case LandingPrompts::Prompt::UpdateStep: runUpdateStep(); break;
        case LandingPrompts::Prompt::Like:
            store()->setInt(kLikeShownKey, 1);
            store()->flush();
            delayForPopLike();
            break;
        case LandingPrompts::Prompt::Rate:
            store()->setInt(kRateShownKey, 1);
            store()->flush();
            delayForPopRate();
            break;
    }
}

void MainLayer::runUpdateStep() {
    const bool updateDue = profile()->shouldPopAppUpdateAlert();
    follow(LandingPrompts::after(updateDue, isPopupAllowed_, profile()->getIsGuest()));
}

void MainLayer::follow(LandingPrompts::AfterPrompts next) {
    switch (next) {
        case LandingPrompts::AfterPrompts::UpdatePrompt: popAppUpdateAlert(); break;
        case LandingPrompts::AfterPrompts::Ranking: pushToRanking(); break;
        case LandingPrompts::AfterPrompts::Stay: break;
    }
}

// Delays a step on this node's own action queue. The like and rate delays can share one tag
// because checkShouldPopLikeRate starts only one of them.
void MainLayer::runAfterDelay(float delay, void (MainLayer::*step)(), int tag) {
    Action* action = Sequence::create({DelayTime::create(delay), CallFunc::create(this, step)});
    action->setTag(tag);
    runAction(action);
}

void MainLayer::delayForPopLike() {
    disableAllBtns();
    runAfterDelay(kBubbleDelay, &MainLayer::popLike, kTagPopLikeAction);
}

void MainLayer::delayForPopRate() {
    disableAllBtns();
    runAfterDelay(kBubbleDelay, &MainLayer::popRate, kTagPopLikeAction);
}

void MainLayer::popLike() {
    BaseBubbleLayer* bubble =
        BaseBubbleLayer::create(kBubbleSizeNormal, getStringWithKey("ALERT_LIKE_PLIMBO"), getStringWithKey("LIKE"));
    if (!bubble) return;
    bubble->setPosition(0, 0);
    bubble->setDelegate(this);
    // The tag is what the close and confirm handlers use to tell this bubble from the rate one.
    addChild(bubble, kPromptZOrder, kTagLikeBubble);
}

void MainLayer::popRate() {
    BaseBubbleLayer* bubble =
        BaseBubbleLayer::create(kBubbleSizeNormal, getStringWithKey("ALERT_SUPPORT_PLIMBO"), getStringWithKey("RATE"));
    if (!bubble) return;
    bubble->setPosition(0, 0);
    bubble->setDelegate(this);
    addChild(bubble, kPromptZOrder, kTagRateBubble);
}

void MainLayer::baseBubbleLayerDidClickClose(BaseBubbleLayer* bubble) {
    // Anything other than the rate bubble, null included, is treated as the like bubble.
    removeChildByTag(bubble && bubble->getTag() == kTagRateBubble ? kTagRateBubble : kTagLikeBubble, true);
    enableAllBtns();
    runUpdateStep();
}

void MainLayer::baseBubbleLayerDidClickConfirmBtn(BaseBubbleLayer* bubble) {
    const LandingBoxes::Reaction reaction =
        LandingBoxes::onBubbleConfirm(bubble ? bubble->getTag() : Node::kInvalidTag);
    // A bubble that is neither of the two only closes the prompts.
    if (reaction == LandingBoxes::Reaction::PromptsDone) enableAllBtns();
    react(reaction);
}

void MainLayer::likeAndRateWithInfo(const char* userId, const char* isLike) {
    disableAllBtns();
    startIndicator();
    sendRequest()->likeAndRateWithInfo(userId, isLike);
}

// Only the status text "1" counts as accepted: it gives the thank-you title and no error code. A
// status of "0" gives the connection title with "0" as its code. The status must not come back as
// a null pointer, since a std::string is built from it.
void MainLayer::jsonManagerDidParseLikeAndRateWithDict(Dictionary* answer, JSONManager* request) {
    forgetRequest(request);
    enableAllBtns();
    stopIndicator();
    const bool accepted = std::string(AnswerFields::textValue(answer, "status")) == "1";
    // Undoes the enable above, so the buttons stay off under the result box until
    // baseAlertLayerDidClickClose turns them on.
    disableAllBtns();
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(getStringWithKey(accepted ? "ALERT_THANK_YOU" : "ALERT_CONNECTION"));
    box->setContentText(AnswerFields::textValue(answer, "message"));
    if (!accepted) box->setErrorCode(AnswerFields::textValue(answer, "status"));
    showBox(box, kTagLikeRateResultBox, accepted ? kPromptZOrder : kBoxZOrder);
}

void MainLayer::popAppUpdateAlert() {
    const auto& children = getChildren();
    // If the last child is already a two-button box, no update box is added, so two of them do not
    // stack.
    if (!children.empty() && dynamic_cast<HorizontalButtonsAlert*>(children.back())) return;
    showChoiceBox(kTagUpdateBox, "SKIP", "UPDATE", "UPDATE", "ALERT_NEW_VERSION_FOUND");
}
