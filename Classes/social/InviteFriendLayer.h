#pragma once

#include "core/PushFrom.h"
#include "social/FriendPickListLayer.h"

// The player's social-network friends whom the game server offers for an invitation, each
// with an INVITE button that asks the Java side to post the invitation on that friend's
// wall. The Java side's result comes back through one of the three result handlers.
class InviteFriendLayer : public FriendPickListLayer {
public:
    enum Tag {
        kTagIndicator = 0,
        kTagNoConnectionBox = 1,
    };
    static constexpr int kScreenKind = 2;

    static InviteFriendLayer* create(bool animateIn, bool animateCoinBar, InviteFriendLayerPushFromLayer pushFrom);
    InviteFriendLayer();

    void backDidClicked(engine::Ref* sender) override;
    void jsonManagerDidParseGetInviteFriendListWithArray(engine::Array* records, JSONManager* request,
                                                         engine::String* message) override;
    using FriendPickListLayer::init;
    virtual bool init(bool animateIn, bool animateCoinBar, InviteFriendLayerPushFromLayer pushFrom);
    void onEnter() override;
    void onExit() override;

    void getInviteFriendListWithInfo(const char* userId);
    void onInviteFriendClick(engine::Ref* sender);
    void facebookInviteFriendDidSuccess();
    void facebookInviteFriendDidFail();
    void facebookInviteFriendDidCancel();

    InviteFriendLayerPushFromLayer getPushFrom() const { return pushFrom_; }

protected:
    engine::Array* cachedList() const override;
    void fetchList() override;
    void rowButtonPressed(engine::Ref* sender) override { onInviteFriendClick(sender); }

private:
    void postDidFinish();

    InviteFriendLayerPushFromLayer pushFrom_ = kInviteFromFriendRanking;
};
