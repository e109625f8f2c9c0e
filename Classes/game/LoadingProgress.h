#pragma once

#include <string>

// What the loading screen shows after `loaded` of `total` pictures: the share in whole per
// cent, truncated, and the width its progress fill is cut to (the fill's two 8-point ends
// always show, the 126 points between them grow with the share).
struct LoadingProgress {
    static constexpr int kFillEnds = 8;
    static constexpr int kFillSpan = 126;

    static int percent(int loaded, int total);
    // "%d %%" of the per cent.
    static std::string percentText(int loaded, int total);
    static int fillWidth(int loaded, int total);
};
