#pragma once

#include "core/ScreenNavigator.h"
#include "shop/BuyItemLayer.h"

// The application's screen door: the routing tables between screens, in one place. Each
// opened screen fills a new scene of its own (ScreenScene); a screen that cannot be built
// leaves the running scene as it is.
class AppNavigator final : public ScreenNavigator {
public:
    void openLanding() override;
    void openSettings(SettingPushFromLayer from) override;
    void leaveSettings(SettingPushFromLayer from) override;

    void openFriendRanking(bool animateIn, bool animateCoinBar, Entrance entrance) override;
    void openWorldRanking(bool animateIn, bool animateCoinBar, Entrance entrance) override;
    void openFriendDetail(const char* name, const char* levelText, const char* highScoreText,
                          FriendDetailLayerPushFromLayer from) override;
    void leaveFriendDetail(FriendDetailLayerPushFromLayer from) override;
    void openInvitationList(InviteFriendLayerPushFromLayer from) override;
    void leaveInvitationList(InviteFriendLayerPushFromLayer from) override;
    void openMessageBox(MessageBoxLayerPushFromLayer from) override;
    void leaveMessageBox(MessageBoxLayerPushFromLayer from) override;
    void openHeartRequestList() override;

    // The item selection's routes. Its push-from values are declared by the item selection
    // itself, so the screens reach these through the door once the values live with the others.
    void openItemSelection(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from, Entrance entrance);
    void leaveItemSelection(BuyItemLayerPushFromLayer from);

    void openGemShop(PushFromLayer from) override;
    void openCoinShop(PushFromLayer from) override;
    void openHeartShop(BuyHeartLayerPushFromLayer from) override;
    void pushGemShopOverGame() override;
    void leaveShop(PushFromLayer from) override;
    void leaveHeartShop(BuyHeartLayerPushFromLayer from) override;

    void startGame() override;

    engine::Node* makeHowToPlayPanel() override;
    void showMoreGamesPanel(engine::Layer* landing) override;
};
