#pragma once

// The game-server operations, numbered as the server client has always numbered them: the
// number selects the path of a request and the reader of its answer.
enum class RequestKind : int {
    ResumeGame = 0,
    Login = 1,
    LikeAndRate = 2,
    GetFriendList = 3,
    GetWorldRankList = 4,
    GetInviteFriendList = 5,
    PlayGame = 6,
    UploadScore = 7,
    GetMessageBox = 8,
    RequestHeart = 9,
    GiveHeart = 10,
    ReadMessage = 11,
    GetPurchaseItemList = 12,
    BuyPurchaseItem = 13,
    BuyHeart = 14,
    GetCGDList = 15,
    BuyConsumableGoods = 16,
    GetRequestHeartList = 17,
};

constexpr int kRequestKindCount = 18;

inline bool isRequestKind(int value) { return value >= 0 && value < kRequestKindCount; }
