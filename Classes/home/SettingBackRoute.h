#pragma once

#include "core/PushFrom.h"

// The settings screen's back button: its caption and, on the entry board, where it leads.
class SettingBackRoute {
public:
    enum class Destination { Landing, FriendsRanking };

    // "HOME" on the entry board of a screen opened from the landing screen, "BACK" otherwise
    // (an open panel, or any other origin).
    static const char* captionKey(SettingPushFromLayer pushFrom, int view);
    // The landing screen for a screen opened from it; the friends' ranking, where every
    // other back button of the game leads, for any other origin.
    static Destination destination(SettingPushFromLayer pushFrom);
};
