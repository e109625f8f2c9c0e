#pragma once

#include <string>

#include "core/PushFrom.h"

namespace engine {
class Array;
}

// The rules of the status frame, apart from its nodes: where the screens its bars open
// lead back to, the heart plate's texts, and the two mascots a lonely player's ranking gets.
class StatusFrameRules {
public:
    // Which status-frame screen is showing.
    enum ScreenKind {
        kFriendRanking = 0,
        kItemSelection = 1,
        kInvitationList = 2,
        kEndOfGame = 3,
        kHeartRequestList = 4,
        kWorldRanking = 5,
    };

    // The values handed to the gem and coin shops, the message box and the heart shop.
    struct PushFromValues {
        PushFromLayer shop;
        MessageBoxLayerPushFromLayer messageBox;
        BuyHeartLayerPushFromLayer heartShop;
    };
    // False for a kind that names no status-frame screen.
    static bool pushFromValues(int screenKind, PushFromValues& values);

    // "mm:ss" to the next heart, `elapsed` seconds after the timer's start.
    static std::string timeToNextHeart(long elapsed);
    // After a catch-up: the hearts above five with five and more, else the time to the next.
    static std::string heartPlateText(int hearts, long elapsed);

    // Appends the two mascot rows (Vozid and Zizo, carrying the player's own id) to a
    // friend list that holds the player alone.
    static void appendMascotRecords(engine::Array* friends, const char* userId);

private:
    StatusFrameRules() = default;
};
