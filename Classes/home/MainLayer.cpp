#include "home/MainLayer.h"

#include "engine/scene/Director.h"
#include "engine/text/Label.h"

namespace {

constexpr const char* kNameFont = "Helvetica";
constexpr float kNameFontSize = 40;

}  // namespace

MainLayer* MainLayer::create(int unused) { return engine::createAutoreleased<MainLayer>(unused); }

bool MainLayer::init(int) {
    if (!engine::Layer::init()) return false;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Label* name = engine::Label::create("MainLayer", kNameFont, kNameFontSize);
    if (!name) return false;
    name->setPosition(window.width / 2, window.height / 2);
    addChild(name);
    return true;
}
