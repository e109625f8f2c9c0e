#pragma once

#include <string>

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"

// A neutral screen for tests, "somewhere else": it shows a name and the value it was opened
// with in the middle of the window, so a test can tell where a button led or leave a
// screen for one that sends nothing.
class StandInScreen : public engine::Layer {
public:
    static StandInScreen* create(const char* name, int pushFrom) {
        return engine::createAutoreleased<StandInScreen>(name, pushFrom);
    }
    using engine::Layer::init;
    bool init(const char* name, int pushFrom) {
        if (!engine::Layer::init()) return false;
        name_ = name ? name : "";
        pushFrom_ = pushFrom;
        engine::Size window = engine::Director::getInstance()->getWinSize();
        engine::Label* label = engine::Label::create(name_ + " " + std::to_string(pushFrom), "Helvetica", 40);
        label->setPosition(window.width / 2, window.height / 2);
        addChild(label);
        return true;
    }

    const std::string& getName() const { return name_; }
    int getPushFrom() const { return pushFrom_; }

private:
    std::string name_;
    int pushFrom_ = 0;
};
