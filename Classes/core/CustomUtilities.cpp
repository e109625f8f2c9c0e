/*
 * Stateless helpers for screens: fixed colours, two checks that choose between layouts or
 * pictures, and a shade to put behind a popup. Window size and time are read afresh on each call,
 * so an answer can change between two calls.
 */
#include "core/CustomUtilities.h"

#include <ctime>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace {
constexpr float kTallWindowHeight = 1136;
constexpr int kFirstDayHour = 6;
constexpr int kFirstNightHour = 18;
}  // namespace

bool CustomUtilities::isIphone5() { return engine::Director::getInstance()->getWinSize().height == kTallWindowHeight; }

engine::Color3B CustomUtilities::getBrownColor() { return {100, 50, 0}; }
engine::Color3B CustomUtilities::getOrangeColor() { return {253, 76, 0}; }
engine::Color3B CustomUtilities::getGrayColor() { return {130, 130, 130}; }
engine::Color3B CustomUtilities::getWhiteColor() { return {255, 255, 255}; }
engine::Color3B CustomUtilities::getLightGrayColor() { return {200, 200, 200}; }

bool CustomUtilities::isDayTime() {
    std::time_t now = engine::WallClock::now();
    std::tm local{};
    // A time that cannot be read as local time shows the day sky.
    if (!localtime_r(&now, &local)) return true;
    // The evening bound is exclusive: 17:59 still counts as day, while 18:00 and 5:59 count as
    // night.
    return local.tm_hour >= kFirstDayHour && local.tm_hour < kFirstNightHour;
}

bool CustomUtilities::addDimmedWindow(engine::Node* parent) {
    constexpr uint8_t kDimAlpha = 140;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), window.width, window.height);
    // A null parent is refused here, before anything is attached, so false means that the scene is
    // unchanged.
    if (!dim || !parent) return false;
    dim->setPosition(0, 0);
    parent->addChild(dim);
    return true;
}
