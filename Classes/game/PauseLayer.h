#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Ref;
}

// The pause board over a running game, as far as the game needs it until the real board
// (with its frame, mascot and how-to-play panel) is built: RESUME returns to the game and
// END_GAME leaves it for the friends' ranking. It always lives alone in a scene pushed over
// the game's, and pops that scene.
class PauseLayer : public engine::Layer {
public:
    static constexpr int kMenuTag = 100;
    static constexpr int kResumeTag = 100;
    static constexpr int kEndGameTag = 101;

    static PauseLayer* create(bool howToPlayFirst);
    using engine::Layer::init;
    virtual bool init(bool howToPlayFirst);

    void onMenuButtonClick(engine::Ref* sender);
    bool isHowToPlayFirst() const { return howToPlayFirst_; }

private:
    void addButton(int tag, const char* captionKey, float y);

    bool howToPlayFirst_ = false;
};
