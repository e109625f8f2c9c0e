#pragma once

#include "engine/scene/Layer.h"

// Stands in for the gem shop until it is built: a screen that shows its name and the
// push-from value it was opened with, so a run can see where the continue offer led.
class GemShopStandIn : public engine::Layer {
public:
    static GemShopStandIn* create(int pushFrom);
    using engine::Layer::init;
    bool init(int pushFrom);

    int getPushFrom() const { return pushFrom_; }

private:
    int pushFrom_ = 0;
};
