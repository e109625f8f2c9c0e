/*
 * Builds a day or night sky out of nodes added to an owner, and later swaps it when the clock has
 * crossed between day and night. build must succeed first, because it stores the owner that the
 * other steps test for. After that, day_ records which sky is up, and switchBackground compares it
 * with the clock, replaces the backdrop's texture and exchanges clouds for stars or the reverse.
 * Clouds are found again by their tag, stars through the retained list.
 */
#include "core/DayNightBackdrop.h"

#include "core/CustomUtilities.h"
#include "core/LumoraAnimation.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/scene/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/ParallaxNode.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/TextureCache.h"

using namespace engine;

namespace {

constexpr const char* kStarPicture = "landing_star.png";
constexpr int kSkyZOrder = 0;
constexpr int kCloudZOrder = -1;
constexpr float kCloudRatioY = 0.1f;
constexpr float kCloudDriftSeconds = 130;
// The distance must carry every cloud out of view before the jump back. In a window 640 wide the
// node moves 7680; the cloud with ratio 0.2 and offset 550 moves 1536, from x = 1190 to -346, so
// it is gone if its picture is at most 346 wide.
constexpr float kCloudDriftWindowWidths = 12;

// Offsets from the window's top right corner.
const Vec2 kStarOffsets[] = {{-90, -180}, {-500, -200}, {-30, -830}, {-600, -580},
                             {-250, -80}, {-55, -360},  {-560, -400}};

struct Cloud {
    const char* picture;
    float ratioX;
    float offsetX;  // beyond the window's right edge
    float offsetY;  // below the window's top edge, to the cloud's middle
};
const Cloud kClouds[] = {
    {"landing_cloud03.png", 0.3f, 300, 120},  {"landing_cloud02.png", 0.2f, 100, 200},
    {"landing_cloud01.png", 0.4f, 0, 300},    {"landing_cloud03.png", 0.2f, 550, 210},
    {"landing_cloud02.png", 0.25f, 750, 310}, {"landing_cloud01.png", 0.5f, 0, 40},
};

}  // namespace

DayNightBackdrop::Settings DayNightBackdrop::boardScreenSettings() {
    return {1009, 1008, "landing_bg01_android.png", "landing_bg02_android.png", "", "", Vec2(0, 0), Vec2(0, 0), 2.0f};
}

DayNightBackdrop::DayNightBackdrop(Settings settings) : settings_(std::move(settings)) {
    stars_ = Array::create();
    // This reference keeps the list alive between frames; the destructor gives it back.
    stars_->retain();
}

DayNightBackdrop::~DayNightBackdrop() { safeRelease(stars_); }

Sprite* DayNightBackdrop::getBackdrop() const {
    return owner_ ? dynamic_cast<Sprite*>(owner_->getChildByTag(settings_.backdropTag)) : nullptr;
}

bool DayNightBackdrop::build(Node* owner) {
    if (!owner) return false;
    Sprite* backdrop = Sprite::create(CustomUtilities::isDayTime() ? settings_.dayPicture : settings_.nightPicture);
    // Without its picture there is no sky to switch later either.
    if (!backdrop) return false;
    // Stored only once the picture has loaded: a null owner_ is what makes the other operations
    // return early after a failed build.
    owner_ = owner;
    backdrop->setAnchorPoint(settings_.anchor);
    backdrop->setPosition(settings_.position);
    backdrop->setScale(settings_.scale);
    owner_->addChild(backdrop, kSkyZOrder, settings_.backdropTag);
    // The clock is read again, as each half of the sky follows its own reading.
    day_ = CustomUtilities::isDayTime();
    if (day_) {
        addBgCloud();
    } else {
        addBgStar();
    }
    return true;
}

void DayNightBackdrop::addBgStar() {
    if (!owner_) return;
    Size window = Director::getInstance()->getWinSize();
    for (const Vec2& offset : kStarOffsets) {
        Sprite* star = Sprite::create(kStarPicture);
        // All stars share one picture, so if it fails once the rest are not tried. The clouds use
        // several pictures and skip just the one that failed.
        if (!star) return;
        star->setPosition(window.width + offset.x, window.height + offset.y);
        // Starts invisible, so the star does not flash up before its animation fades it in.
        star->setOpacity(0);
        LumoraAnimation::nightStarAnimationWithObject(star, 0);
        owner_->addChild(star, kSkyZOrder);
        // Stars carry no tag, so this list is the way removeStars finds them again.
        stars_->addObject(star);
    }
}

void DayNightBackdrop::addBgCloud() {
    if (!owner_) return;
    Size window = Director::getInstance()->getWinSize();
    ParallaxNode* clouds = ParallaxNode::create();
    for (const Cloud& cloud : kClouds) {
        Sprite* sprite = Sprite::create(cloud.picture);
        if (!sprite) continue;
        sprite->setAnchorPoint(Vec2(0, 0));
        float h = sprite->getContentSize().height;
        // The anchor is the lower left corner, so half the height is taken off to place the
        // middle. With a window 960 high, a picture 100 high and offsetY 120, the bottom lies at
        // 790 and the middle at 840.
        clouds->addChild(sprite, kCloudZOrder, Vec2(cloud.ratioX, kCloudRatioY),
                         Vec2(window.width + cloud.offsetX, window.height - h / 2 - cloud.offsetY));
    }
    owner_->addChild(clouds, kSkyZOrder, settings_.cloudTag);
    clouds->runAction(RepeatForever::create(
        Sequence::create({MoveBy::create(kCloudDriftSeconds, Vec2(-kCloudDriftWindowWidths * window.width, 0)),
                          MoveTo::create(0, Vec2(0, 0))})));
}

// Each branch removes the old sky's moving nodes before adding the new ones, then updates day_, so
// a repeated call in the same half of the day adds nothing twice.
void DayNightBackdrop::switchBackground() {
    if (!owner_) return;
    bool dayNow = CustomUtilities::isDayTime();
    if (dayNow && !day_) {
        showPicture(settings_.daySwitchPicture.empty() ? settings_.dayPicture : settings_.daySwitchPicture);
        removeStars();
        addBgCloud();
        day_ = true;
    } else if (!dayNow && day_) {
        showPicture(settings_.nightSwitchPicture.empty() ? settings_.nightPicture : settings_.nightSwitchPicture);
        owner_->removeChildByTag(settings_.cloudTag, true);
        addBgStar();
        day_ = false;
    }
}

void DayNightBackdrop::showPicture(const std::string& picture) {
    Sprite* backdrop = getBackdrop();
    if (!backdrop) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(picture);
    if (!texture) {
        engine::log("backdrop picture %s is missing; the old one stays", picture.c_str());
        return;
    }
    // Only the texture changes; the sprite keeps its tag, position and scale, so getBackdrop still
    // finds it.
    backdrop->setTexture(texture);
}

void DayNightBackdrop::removeStars() {
    for (std::size_t i = 0; i < stars_->count(); ++i) {
        // Detaching a star leaves stars_ itself untouched, so the index stays valid until the list
        // is emptied after the loop.
        if (auto* star = dynamic_cast<Node*>(stars_->objectAtIndex(i))) star->removeFromParentAndCleanup(true);
    }
    stars_->removeAllObjects();
}
