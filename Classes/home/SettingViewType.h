#pragma once

// The panel a menu screen shows. The settings screen knows all three; the pause board
// shows its own menu under 0 and the how-to-play panel under 1.
enum SettingViewType {
    kSettingViewTypeBoard = 0,
    kSettingViewTypeAboutUs = 1,
    kSettingViewTypeHowToPlay = 2,
};
