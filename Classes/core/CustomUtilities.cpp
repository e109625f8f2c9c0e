#include "core/CustomUtilities.h"

#include <cstring>
#include <ctime>

#include "core/BaseAlertLayer.h"
#include "core/Localization.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace {
constexpr float kTallWindowHeight = 1136;
constexpr int kFirstDayHour = 6;
constexpr int kFirstNightHour = 18;
constexpr const char* kNoStatusCode = "-1";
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
    return local.tm_hour >= kFirstDayHour && local.tm_hour < kFirstNightHour;
}

BaseAlertLayer* CustomUtilities::noConnectionAlert(const char* code) {
    BaseAlertLayer* alert = BaseAlertLayer::create();
    if (!alert) return nullptr;
    const char* shownCode = code ? code : "";
    alert->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    if (std::strcmp(shownCode, kNoStatusCode) == 0) {
        alert->setContentText(getStringWithKey("ALERT_NO_CONNECTION"));
    } else {
        alert->setContentText(getStringWithKey("ALERT_SERVER_ERROR"));
        alert->setErrorCode(shownCode);
    }
    alert->setPosition(0, 0);
    return alert;
}

BaseAlertLayer* CustomUtilities::refusedAnswerAlert(const char* message, const char* status) {
    BaseAlertLayer* alert = BaseAlertLayer::create();
    if (!alert) return nullptr;
    alert->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    alert->setContentText(message ? message : "");
    alert->setErrorCode(status ? status : "");
    alert->setPosition(0, 0);
    return alert;
}

bool CustomUtilities::addDimmedWindow(engine::Node* parent) {
    constexpr uint8_t kDimAlpha = 140;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, kDimAlpha), window.width, window.height);
    if (!dim || !parent) return false;
    dim->setPosition(0, 0);
    parent->addChild(dim);
    return true;
}
