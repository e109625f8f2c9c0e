#pragma once

// The one game the app starts: a 7 by 7 board and a minute on the clock (an extra-time item
// adds its seconds on top).
struct StandardGame {
    static constexpr int kBoardSize = 7;
    static constexpr int kSeconds = 60;

    StandardGame() = delete;
};
