#pragma once

// The two fonts of the game's texts.
struct Fonts {
    // Captions, titles and box texts.
    static constexpr const char* kCaption = "DOVarav_o.ttf";
    // Counters and scores.
    static constexpr const char* kNumber = "FZCuYuan-M03T.ttf";
};
