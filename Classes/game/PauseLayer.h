#pragma once

#include "core/BaseCommonBoardLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

// The pause board over a running game: RESUME returns to the game, END_GAME leaves it for
// the friends' ranking (the play screen sees the restarted flag when it comes back), and
// HOW_TO_PLAY shows the rules panel in place of the board, with a back button to return.
// It always lives alone in a scene pushed over the game's, and pops that scene. Opened on
// the rules (the top bar's help), its back button returns straight to the game.
class PauseLayer : public BaseCommonBoardLayer {
public:
    static constexpr int kMenuTag = 100;
    static constexpr int kResumeTag = 100;
    static constexpr int kEndGameTag = 101;
    static constexpr int kHowToPlayTag = 102;
    static constexpr int kHowToPlayPanelTag = 1;
    static constexpr int kMascotTag = 2;
    // SettingViewType: the pause menu, the rules panel.
    static constexpr int kPauseMenuView = 0;
    static constexpr int kHowToPlayView = 1;

    static PauseLayer* create(bool howToPlayFirst);
    using BaseCommonBoardLayer::init;
    virtual bool init(bool howToPlayFirst);

    void onEnter() override;
    void onMenuButtonClick(engine::Ref* sender);
    void showHowToPlayLayer();
    void triggerView(int view);
    void backDidClicked(engine::Ref* sender) override;

    bool isHowToPlayFirst() const { return howToPlayFirst_; }

private:
    void addButtons();
    void addMascot();
    void leaveToGame();
    void showHowToPlayCallback(engine::Node* board);
    void boardBackCallback(engine::Node* panel);

    bool howToPlayFirst_ = false;
    // Set once the board has asked for its scene to be popped, until it is shown again: a
    // second press before the pop takes effect must not pop the game's scene too.
    bool leaving_ = false;
};
