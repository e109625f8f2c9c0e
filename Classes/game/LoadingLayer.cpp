#include "game/LoadingLayer.h"

#include <cstdio>

#include "core/Fonts.h"
#include "core/Localization.h"
#include "core/ScreenScene.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/storage/PropertyList.h"
#include "engine/text/Label.h"
#include "game/GameLayer.h"
#include "game/LoadingProgress.h"
#include "game/Pomble.h"

using engine::Vec2;

namespace {

constexpr const char* kBackgroundPicture = "loading_bg.png";
constexpr const char* kMascotFramePattern = "loading_vozid_%04d.png";
constexpr int kMascotFrames = 18;
constexpr float kMascotFrameDelay = 0.1f;
constexpr const char* kFramePicture = "bar_ingame_time1.png";
constexpr const char* kFillPicture = "bar_ingame_time2.png";
constexpr const char* kLoadingFont = Fonts::kCaption;
constexpr float kLoadingFontSize = 40;
constexpr const char* kPercentFont = Fonts::kNumber;
constexpr float kPercentFontSize = 35;
constexpr engine::Color3B kLabelColour{90, 45, 0};

engine::Size window() { return engine::Director::getInstance()->getWinSize(); }

// The progress frame's left end, on the frame's middle line.
Vec2 progressFrameOrigin(float frameWidth) {
    // In a 640 by 960 window a frame 300 wide starts at (320 - 150, 480 - 60) = (170, 420); a
    // width of 0 gives the window's middle across.
    return Vec2(window().width / 2 - frameWidth / 2, window().height / 2 - 60);
}

// Makes a sprite just to measure it: addLabels needs the width to centre the percentage, and the
// frame on screen is not kept in a field. 0 when the picture is missing.
float progressFrameWidth() {
    engine::Sprite* frame = engine::Sprite::create(kFramePicture);
    return frame ? frame->getContentSize().width : 0;
}

std::string mascotFrame(int number) {
    char name[64];
    // The number is padded to four digits: 7 gives loading_vozid_0007.png.
    std::snprintf(name, sizeof name, kMascotFramePattern, number);
    return name;
}

}  // namespace

LoadingLayer* LoadingLayer::create() { return engine::createAutoreleased<LoadingLayer>(); }

bool LoadingLayer::init() {
    if (!engine::Layer::init()) return false;
    Pomble::preloadPombleAnimation();
    setTouchEnabled(false);
    loadedCount_ = 0;
    wentToGame_ = false;
    addBackground();
    addAnimation();
    addProgressBar();
    addLabels();
    // Comes after the fill and the labels, because a cached picture is reported during the request
    // and the callback redraws them.
    startLoading();
    // A schedule made off the stage waits for the stage: the 6 s count from the entry.
    scheduleOnce(&LoadingLayer::gotoSceneAfterDelay, kFallbackDelay);
    return true;
}

GameLayer* LoadingLayer::createGameScreen() {
    GameLayer* game = GameLayer::create(kBoardSize, kGameSeconds);
    if (!game) engine::log("LoadingLayer: the play screen could not be made");
    return game;
}


// --- building ---

void LoadingLayer::addBackground() {
    engine::Sprite* background = engine::Sprite::create(kBackgroundPicture);
    if (!background) return;
    background->setAnchorPoint(Vec2(0, 0));
    background->setPosition(0, 0);
    addChild(background, 0);
}

void LoadingLayer::addAnimation() {
    engine::Sprite* mascot = engine::Sprite::create(mascotFrame(1));
    if (!mascot) return;
    engine::Animation* animation = engine::Animation::create();
    for (int i = 1; i <= kMascotFrames; ++i) animation->addSpriteFrameWithFileName(mascotFrame(i));
    animation->setDelayPerUnit(kMascotFrameDelay);
    mascot->setAnchorPoint(Vec2(0.5f, 0));
    mascot->setPosition(window().width / 2, window().height / 2 + 20);
    mascot->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    addChild(mascot, 1);
}

void LoadingLayer::addProgressBar() {
    engine::Sprite* frame = engine::Sprite::create(kFramePicture);
    Vec2 at = progressFrameOrigin(frame ? frame->getContentSize().width : 0);
    if (frame) {
        // Frame and fill are both anchored at the middle of their left edge on the same point, so
        // the fill grows rightwards from the frame's end.
        frame->setAnchorPoint(Vec2(0, 0.5f));
        frame->setPosition(at);
        addChild(frame, 0);
    }
    if (engine::Sprite* fill = engine::Sprite::create(kFillPicture)) {
        fill->setAnchorPoint(Vec2(0, 0.5f));
        fill->setPosition(at);
        addChild(fill, 0, kTagFill);
    }
}

void LoadingLayer::addLabels() {
    const engine::Size win = window();
    loadingLabel_ = engine::Label::create(getStringWithKey("ALERT_LOADING"), kLoadingFont, kLoadingFontSize);
    loadingLabel_->setColor(kLabelColour);
    loadingLabel_->setPosition(win.width / 2 + 20, win.height / 2);
    addChild(loadingLabel_, 2);

    float frameWidth = progressFrameWidth();
    Vec2 frameAt = progressFrameOrigin(frameWidth);
    percentLabel_ = engine::Label::create(LoadingProgress::percentText(0, 0), kPercentFont, kPercentFontSize);
    percentLabel_->setColor(kLabelColour);
    percentLabel_->setPosition(frameAt.x + frameWidth / 2 + 10, frameAt.y);
    addChild(percentLabel_, 2);
}

void LoadingLayer::startLoading() {
    engine::Array* names = engine::PropertyList::arrayFromFile(kPictureList);
    if (!names) engine::log("LoadingLayer: no picture list %s", kPictureList);
    // Set before the first request, since the callback compares against it. Without a list it
    // stays 0, no callback comes, and the fallback timer starts the game.
    imageCount_ = names ? static_cast<int>(names->count()) : 0;
    if (!names) return;
    // Held while asking: a picture already cached is reported during the request.
    names->retain();
    for (engine::Ref* entry : *names) {
        auto* name = dynamic_cast<engine::String*>(entry);
        // An entry that names nothing is never reported, like a picture that cannot load.
        if (!name) continue;
        engine::TextureCache::getInstance()->addImageAsync(name->getString(), this, &LoadingLayer::loadingCallBack);
    }
    names->release();
}

// --- progress ---

void LoadingLayer::loadingCallBack(engine::Texture2D*) {
    ++loadedCount_;
    if (percentLabel_) percentLabel_->setString(LoadingProgress::percentText(loadedCount_, imageCount_));
    redrawFill();
    // One picture that is never reported keeps the count short: at 39 of 40 the loading does not
    // finish here and the timer takes over.
    if (loadedCount_ != imageCount_) return;
    if (percentLabel_) percentLabel_->removeFromParent();
    if (loadingLabel_) loadingLabel_->removeFromParent();
    // The labels may be gone once they are removed from the layer, so the pointers are cleared;
    // the getters return null from here on.
    percentLabel_ = nullptr;
    loadingLabel_ = nullptr;
    onLoadingFinish();
}

void LoadingLayer::redrawFill() {
    engine::Node* old = getChildByTag(kTagFill);
    if (!old) return;
    // Read before the removal, which may destroy the old sprite.
    Vec2 at = old->getPosition();
    float height = old->getContentSize().height;
    removeChildByTag(kTagFill, true);
    // Cut from the left of the picture, not stretched. At 3 of 12 the width is 8 + 126 * 0.25 =
    // 39.5, truncated to 39.
    engine::Rect cut(0, 0, static_cast<float>(LoadingProgress::fillWidth(loadedCount_, imageCount_)),
                     static_cast<float>(static_cast<int>(height)));
    engine::Sprite* fill = engine::Sprite::create(kFillPicture, cut);
    if (!fill) return;
    fill->setAnchorPoint(Vec2(0, 0.5f));
    fill->setPosition(at);
    addChild(fill, 0, kTagFill);
}

// --- hand-over ---

void LoadingLayer::onLoadingFinish() {
    // Drops the fallback timer. When everything was cached, the first pass runs before init has
    // scheduled that timer, and the second pass, from finishOnStage, removes it.
    unscheduleAllSelectors();
    if (wentToGame_) return;
    // Every picture was cached, so all were reported while this screen was being created:
    // replacing the scene now would come before the caller installs this screen's own
    // scene, which would then cover the game or start it a second time. Wait for the stage.
    if (!isRunning()) {
        scheduleOnce(&LoadingLayer::finishOnStage, 0);
        return;
    }
    goToGame();
}

void LoadingLayer::finishOnStage(float) { onLoadingFinish(); }

// Loads still under way are not cancelled. If the last one reports after this, onLoadingFinish
// stops at wentToGame_.
void LoadingLayer::gotoSceneAfterDelay(float) {
    if (wentToGame_) return;
    goToGame();
}

void LoadingLayer::goToGame() {
    loadAnimation();
    wentToGame_ = true;
    UserInfo::sharedInfo()->setImageCacheLoaded(true);
    ScreenScene::replace(createGameScreen());
}

void LoadingLayer::loadAnimation() { GameLayer::preloadGameLayerAnimation(); }
