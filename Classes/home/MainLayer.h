#pragma once

#include "engine/scene/Layer.h"

// Stands in for the landing screen until the real one exists: it only shows its own name
// in the middle of the window, so a run can see that the company logo handed over.
class MainLayer : public engine::Layer {
public:
    // The number is not read; every caller passes -1.
    static MainLayer* create(int unused);
    using engine::Layer::init;
    bool init(int unused);
};
