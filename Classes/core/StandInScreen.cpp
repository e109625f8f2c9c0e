/*
 * Builds a plain layer with one centred caption made from the name and the value it was opened
 * with.
 */
#include "core/StandInScreen.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kNameFont = "Helvetica";
constexpr float kNameFontSize = 40;

}  // namespace

StandInScreen* StandInScreen::create(const char* name, int pushFrom) {
    return engine::createAutoreleased<StandInScreen>(name, pushFrom);
}

bool StandInScreen::init(const char* name, int pushFrom) {
    if (!engine::Layer::init()) return false;
    // A std::string must not be built from null, so a missing name becomes an empty one.
    name_ = name ? name : "";
    pushFrom_ = pushFrom;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    // "Shop" opened with 3 reads "Shop 3".
    engine::Label* label = engine::Label::create(name_ + " " + std::to_string(pushFrom), kNameFont, kNameFontSize);
    label->setPosition(window.width / 2, window.height / 2);
    addChild(label);
    return true;
}
