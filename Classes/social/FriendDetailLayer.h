#pragma once

#include "core/BaseCommonBoardLayer.h"
#include "core/PushFrom.h"

// The card of one player of a weekly ranking: the name as the board's title, the level and
// the best score. Everything it shows comes from its creation arguments; it sends nothing.
class FriendDetailLayer : public BaseCommonBoardLayer {
public:
    // Null when the board cannot be built.
    static FriendDetailLayer* create(const char* name, const char* levelText, const char* highScoreText,
                                     FriendDetailLayerPushFromLayer pushFrom);
    using BaseCommonBoardLayer::init;
    virtual bool init(const char* name, const char* levelText, const char* highScoreText,
                      FriendDetailLayerPushFromLayer pushFrom);

    void backDidClicked(engine::Ref* sender) override;

    FriendDetailLayerPushFromLayer getPushFrom() const { return pushFrom_; }

private:
    void addContent(const char* levelText, const char* highScoreText);

    FriendDetailLayerPushFromLayer pushFrom_ = kFriendDetailFromFriendRanking;
};
