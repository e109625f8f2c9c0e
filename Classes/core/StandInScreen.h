#pragma once

#include <string>

#include "engine/scene/Layer.h"

// Stands in for a screen that is not built yet (the shops, the message box): it shows the
// screen's name and the value it was opened with, in the middle of the window, so a run
// can see where a button led.
class StandInScreen : public engine::Layer {
public:
    static StandInScreen* create(const char* name, int pushFrom);
    using engine::Layer::init;
    bool init(const char* name, int pushFrom);

    const std::string& getName() const { return name_; }
    int getPushFrom() const { return pushFrom_; }

private:
    std::string name_;
    int pushFrom_ = 0;
};
