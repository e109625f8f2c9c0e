#pragma once

namespace engine {
class Sprite;
}

// The board of the settings screen and of the panels it opens: "table_setting.png" centred
// across the window 115 points below its top, with a white title 30 points below its own
// top edge.
class SettingBoard {
public:
    // The board in its place, its title under `titleTag`; null without its picture.
    static engine::Sprite* create(const char* title, int titleTag);
};
