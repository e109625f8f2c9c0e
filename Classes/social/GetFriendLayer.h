#pragma once

#include "engine/scene/Layer.h"

// The friends' weekly ranking, as far as the play screen needs it today: a screen that can
// be created with its two entry flags and shown in a scene of its own. The ranking itself,
// its status frame and its requests come with the social screens.
class GetFriendLayer : public engine::Layer {
public:
    static GetFriendLayer* create(bool animateIn, bool animateCoinBar);
    using engine::Layer::init;
    bool init(bool animateIn, bool animateCoinBar);

    bool getAnimateIn() const { return animateIn_; }
    bool getAnimateCoinBar() const { return animateCoinBar_; }

private:
    bool animateIn_ = false;
    bool animateCoinBar_ = false;
};
