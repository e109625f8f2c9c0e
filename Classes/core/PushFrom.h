#pragma once

// The push-from values: where a screen came from, which names where its back button leads.
// They travel typed through the screen door, so they live below every screen. Each has int
// beneath it: a value that names none of its members (a stored or passed-on number) is
// still a value, which the routes send where every unknown road leads.

// Where the gem and coin shops' back button leads.
enum PushFromLayer : int {
    kPushFromNone = 0,
    kPushFromGetFriendLayer = 1,
    kPushFromBuyHeartLayer = 2,
    kPushFromBuyItemLayer = 3,
    kPushFromInviteFriendLayer = 4,
    kPushFromUnused = 5,
    // The continue offer pushed the shop's scene over the game.
    kPushFromContinueLayer = 6,
    kPushFromWorldRankListLayer = 7,
};

// Where the heart shop's back button leads.
enum BuyHeartLayerPushFromLayer : int {
    kBuyHeartPushFromGetFriendLayer = 0,
    kBuyHeartPushFromBuyItemLayer = 1,
    kBuyHeartPushFromInviteFriendLayer = 2,
    kBuyHeartPushFromUnused = 3,
    kBuyHeartPushFromWorldRankListLayer = 4,
};

// Where the item selection's back button leads.
enum BuyItemLayerPushFromLayer : int {
    kBuyItemLayerPushFromGetFriendLayer = 0,
    kBuyItemLayerPushFromWorldRankListLayer = 1,
};

// Where the invitation list's back button leads.
enum InviteFriendLayerPushFromLayer : int {
    kInviteFromFriendRanking = 0,
    kInviteFromWorldRanking = 1,
};

// Where the message box's back button leads. 2 and 3 are accepted and lead to the friends'
// ranking, but no screen passes them.
enum MessageBoxLayerPushFromLayer : int {
    kMessageBoxFromFriendRanking = 0,
    kMessageBoxFromItemSelection = 1,
    kMessageBoxFromWorldRanking = 4,
};

// Which ranking the friend card's back button returns to.
enum FriendDetailLayerPushFromLayer : int {
    kFriendDetailFromFriendRanking = 0,
    kFriendDetailFromWorldRanking = 1,
};

// Where the settings screen was opened from, which names where its back button leads.
// Every creator passes 0 today.
enum SettingPushFromLayer : int {
    kSettingPushFromMainLayer = 0,
    kSettingPushFromGetFriendLayer = 1,
};
