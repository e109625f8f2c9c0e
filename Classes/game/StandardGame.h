#pragma once

// The one game the app offers: a board of 7 by 7 and 60 seconds.
struct StandardGame {
    static constexpr int kBoardSize = 7;
    static constexpr int kSeconds = 60;
};
