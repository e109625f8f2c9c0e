#pragma once

#include "game/StandardGame.h"

namespace engine {
class Scene;
}

// A way straight into a game, for playing and testing on the desktop: when the environment
// variable GAME_START_PLAY_SCREEN is set at launch, the app's first scene is a play screen
// of 7 by 7 and 60 seconds instead of the company logo. No login, no item selection, no
// first-play tutorial. A number as the value seeds every draw of the game, so a scenario
// replays the same boards; any other value leaves the draws to the clock.
class DirectGameStart {
public:
    static constexpr const char* kEnvironmentVariable = "GAME_START_PLAY_SCREEN";
    static constexpr int kBoardSize = StandardGame::kBoardSize;
    static constexpr int kGameSeconds = StandardGame::kSeconds;

    // The scene to run first, autoreleased, or null when no direct start was asked for (or
    // the play screen could not be made, which is logged).
    static engine::Scene* sceneFromEnvironment();
    // The same, for a value given directly (null or empty asks for nothing).
    static engine::Scene* sceneForValue(const char* value);
};
