#pragma once

#include "core/BaseCommonBoardLayer.h"

namespace engine {
class Ref;
}

// The board that congratulates the player on a new level and its reward, pushed over the
// end-of-game screen; its close cross pops it. It only shows: the end-of-game screen has
// reckoned and stored the level already.
class LevelUpLayer : public BaseCommonBoardLayer {
public:
    static constexpr int kCloseMenuTag = 1;

    static LevelUpLayer* create(int level);
    using BaseCommonBoardLayer::init;
    virtual bool init(int level);

    void onEnter() override;
    void onCloseClicked(engine::Ref* sender);
    void backDidClicked(engine::Ref* sender) override;

private:
    void addCloseButton();
    void addContent(int level);

    // A second press before the pop takes effect must not pop the screen below too.
    bool leaving_ = false;
};
