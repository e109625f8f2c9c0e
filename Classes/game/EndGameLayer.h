#pragma once

#include "engine/scene/Layer.h"

// The end-of-game screen, as far as the play screen needs it until the status frame it
// lives in is built: a screen created with the final score, which it keeps.
class EndGameLayer : public engine::Layer {
public:
    static EndGameLayer* create(bool animate, int score) { return engine::createAutoreleased<EndGameLayer>(animate, score); }
    using engine::Layer::init;
    bool init(bool, int score) {
        score_ = score;
        return engine::Layer::init();
    }
    int getScore() const { return score_; }

private:
    int score_ = 0;
};
