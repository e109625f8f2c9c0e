#pragma once

#include "engine/scene/Layer.h"

// The how-to-play panel, as far as its owners need it until its ten pages are built: a
// window-sized layer with the settings board's picture in the settings board's place,
// under the title HOW_TO_PLAY. The owners show and hide it by scaling it.
class HowToPlayLayer : public engine::Layer {
public:
    static constexpr int kTagBoard = 1;
    static constexpr int kTagTitle = 100;

    static HowToPlayLayer* create();
    bool init() override;
};
