#pragma once

namespace engine {
class Array;
class Dictionary;
class String;
}  // namespace engine

class JSONManager;

// The receiver of one game-server answer. Every operation has an empty body, so a receiver
// overrides only the answers it expects. The containers live for the length of the call;
// a receiver that keeps one beyond it retains it. The message is null exactly when the
// server answered with status 1 (in the operations that carry one).
class JSONManagerDelegate {
public:
    virtual ~JSONManagerDelegate() = default;

    // The transfer failed, the answer was too short, could not be read, or the request was
    // never sent; `code` names which and lives only for the call.
    virtual void jsonManagerDidFail(JSONManager* /*request*/, const char* /*code*/) {}

    virtual void jsonManagerDidParseResumeGameWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/,
                                                       engine::String* /*message*/) {}
    virtual void jsonManagerDidParseLoginWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/,
                                                  engine::String* /*message*/) {}
    virtual void jsonManagerDidParseLikeAndRateWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGetFriendListWithArray(engine::Array* /*friends*/, engine::Dictionary* /*system*/,
                                                           engine::Array* /*messages*/, JSONManager* /*request*/,
                                                           engine::String* /*message*/) {}
    virtual void jsonManagerDidParseGetWorldRankListWithArray(engine::Array* /*records*/, JSONManager* /*request*/,
                                                              engine::String* /*message*/) {}
    virtual void jsonManagerDidParseGetInviteFriendListWithArray(engine::Array* /*records*/, JSONManager* /*request*/,
                                                                 engine::String* /*message*/) {}
    virtual void jsonManagerDidParsePlayGameWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseUploadScoreWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGetMessageBoxWithArray(engine::Array* /*records*/, JSONManager* /*request*/,
                                                           engine::String* /*message*/) {}
    virtual void jsonManagerDidParseRequestHeartWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGiveHeartWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseReadMessageWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGetPurchaseItemListWithArray(engine::Array* /*records*/, JSONManager* /*request*/,
                                                                 engine::String* /*message*/) {}
    virtual void jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseBuyHeartWithDict(engine::Dictionary* /*answer*/, JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGetCGDListWithArray(engine::Array* /*records*/, JSONManager* /*request*/,
                                                        engine::String* /*message*/) {}
    virtual void jsonManagerDidParseBuyConsumableGoodsWithDict(engine::Dictionary* /*answer*/,
                                                               JSONManager* /*request*/) {}
    virtual void jsonManagerDidParseGetRequestHeartListWithArray(engine::Array* /*records*/,
                                                                 JSONManager* /*request*/,
                                                                 engine::String* /*message*/) {}
};
