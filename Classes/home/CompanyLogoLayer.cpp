#include "home/CompanyLogoLayer.h"

#include <array>

#include "core/AndroidBridge.h"
#include "core/ScreenNavigator.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/base/Log.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"

namespace {

constexpr const char* kLogoPicture = "companyLogo.png";
const std::array<const char*, 1> kPreloadPictures = {"start_star.png"};

constexpr float kLogoFirstScale = 0.4f;
constexpr float kAnimationDelay = 0.5f;
constexpr float kZoomInDuration = 0.3f;
constexpr float kZoomInScale = 0.64f;
constexpr float kSettleDuration = 1.8f;
constexpr float kSettleScale = 0.8f;
constexpr float kHoldDuration = 0.2f;

}  // namespace

CompanyLogoLayer* CompanyLogoLayer::create() { return engine::createAutoreleased<CompanyLogoLayer>(); }

bool CompanyLogoLayer::init() { return engine::Layer::init(); }

void CompanyLogoLayer::onEnter() {
    AndroidBridge::registerServerPush();
    AndroidBridge::setUpInAppBilling();
    setUp();
    // The logo needs 0.5 + 0.3 + 1.8 + 0.2 = 2.8 s, so this 7 s timer matters when the pictures
    // are late or never report.
    scheduleOnce(&CompanyLogoLayer::gotoSceneAfterDelay, kFallbackDelay);
    runAction(engine::Sequence::create({engine::DelayTime::create(kLoadStartDelay),
                                        engine::CallFunc::create(this, &CompanyLogoLayer::loadImage)}));
    engine::Layer::onEnter();
}

void CompanyLogoLayer::setUp() {
    isAnimationEnded_ = false;
    addBackground();
    startLogoAnimation(addLogo());
}

void CompanyLogoLayer::addBackground() {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    auto* background = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), window.width, window.height);
    if (!background) return;
    background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Makes the position refer to the centre anchor set above; otherwise the white area could
    // start at the window's middle and leave the rest uncovered.
    background->ignoreAnchorPointForPosition(false);
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background);
}

engine::Node* CompanyLogoLayer::addLogo() {
    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Sprite* logo = engine::Sprite::create(kLogoPicture);
    if (!logo) {
        // Without its picture the logo still takes its time, so the hand-over keeps its pace.
        engine::log("CompanyLogoLayer: no %s; the logo stays empty", kLogoPicture);
        logo = engine::Sprite::create();
    }
    logo->setPosition(window.width / 2, window.height / 2);
    logo->setScale(kLogoFirstScale);
    logo->setOpacity(0);
    addChild(logo);
    return logo;
}

// After 0.5 s the logo fades in while growing from 0.4 to 0.64, then grows slowly to 0.8 and rests
// for 0.2 s before endAnimation() is called.
void CompanyLogoLayer::startLogoAnimation(engine::Node* logo) {
    logo->runAction(engine::Sequence::create(
        {engine::DelayTime::create(kAnimationDelay),
         engine::Spawn::create({engine::FadeIn::create(kZoomInDuration),
                                engine::ScaleTo::create(kZoomInDuration, kZoomInScale)}),
         engine::ScaleTo::create(kSettleDuration, kSettleScale), engine::DelayTime::create(kHoldDuration),
         engine::CallFunc::create(this, &CompanyLogoLayer::endAnimation)}));
}

void CompanyLogoLayer::loadImage() {
    // The full count is set before the first request, so an early report cannot match a partial
    // total and hand over too soon.
    imageCount_ = static_cast<int>(kPreloadPictures.size());
    loadedImageCount_ = 0;
    for (const char* picture : kPreloadPictures)
        engine::TextureCache::getInstance()->addImageAsync(picture, this, &CompanyLogoLayer::completeLoadImage);
}

void CompanyLogoLayer::completeLoadImage(engine::Texture2D*) {
    ++loadedImageCount_;
    if (loadedImageCount_ == imageCount_) gotoScene();
}

void CompanyLogoLayer::endAnimation() {
    isAnimationEnded_ = true;
    gotoScene();
}

void CompanyLogoLayer::gotoScene() {
    // Before loadImage() runs, both counts are 0 and compare equal, so the load has to start
    // before the animation ends: 1 s against 2.8 s.
    if (!isAnimationEnded_ || loadedImageCount_ != imageCount_ || isFallbackFired_) return;
    // Cancels the pending fallback timer, which would otherwise show the landing screen again.
    unscheduleAllSelectors();
    showLandingScreen();
}

void CompanyLogoLayer::gotoSceneAfterDelay(float) {
    isFallbackFired_ = true;
    showLandingScreen();
}

void CompanyLogoLayer::showLandingScreen() {
    ScreenNavigator::shared().openLanding();
}
