#pragma once

#include "social/FriendPickListLayer.h"

namespace engine {
class MenuItem;
}

// The friends whom the player can ask for a heart, each with an ASK button that sends the
// request to the game server and, with a social-network session, a receive-life post. An
// accepted ask greys its button out until the list is built again.
class AskFriendHeartLayer : public FriendPickListLayer {
public:
    enum Tag {
        kTagIndicator = 1,
        kTagNoConnectionBox = 3,
        kTagButtonPicture = 1,
    };
    static constexpr int kScreenKind = 4;

    static AskFriendHeartLayer* create(bool animateIn, bool animateCoinBar);
    AskFriendHeartLayer();

    using FriendPickListLayer::init;
    bool init(bool animateIn, bool animateCoinBar) override;
    void backDidClicked(engine::Ref* sender) override;
    void jsonManagerDidParseRequestHeartWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidParseGetRequestHeartListWithArray(engine::Array* records, JSONManager* request,
                                                         engine::String* message) override;

    void getRequestHeartListWithInfo(const char* userId);
    void requestHeartWithInfo(const char* userId, const char* receiverId);
    void onAddHeartClick(engine::Ref* sender);

    // The ASK button pressed last, while the list it belongs to is shown.
    engine::MenuItem* getPressedButton() const { return pressedButton_; }

protected:
    engine::Array* cachedList() const override;
    void fetchList() override;
    void rowButtonPressed(engine::Ref* sender) override { onAddHeartClick(sender); }
    // The pressed button goes with its list: a later answer has no button to grey out.
    void listDidGoAway() override { pressedButton_ = nullptr; }

private:
    engine::MenuItem* pressedButton_ = nullptr;  // not owned; a row of the list shown
};
