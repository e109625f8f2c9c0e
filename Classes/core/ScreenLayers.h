#pragma once

// The z-orders and tags that screens of different folders share, so one box stands over
// another the same way on every screen.
struct ScreenLayers {
    // Busy indicators, mascots and board tops, above a screen's own content.
    static constexpr int kZOrderFront = 9999;
    // Message boxes over a screen.
    static constexpr int kZOrderMessageBox = 10000;
    // The back key's question, over any box.
    static constexpr int kZOrderBackKeyBox = 10001;
    // The resume answer's bonus popup; the back key leaves a screen holding it alone.
    static constexpr int kTagLoginBonus = 20000;
};
