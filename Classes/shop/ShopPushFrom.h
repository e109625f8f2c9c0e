#pragma once

// Where the gem and coin shops' back button leads.
enum PushFromLayer {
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
enum BuyHeartLayerPushFromLayer {
    kBuyHeartPushFromGetFriendLayer = 0,
    kBuyHeartPushFromBuyItemLayer = 1,
    kBuyHeartPushFromInviteFriendLayer = 2,
    kBuyHeartPushFromUnused = 3,
    kBuyHeartPushFromWorldRankListLayer = 4,
};
