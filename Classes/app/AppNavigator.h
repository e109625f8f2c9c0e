#pragma once

#include "core/ScreenNavigator.h"
#include "shop/ShopNavigation.h"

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

    void openItemSelection(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from,
                           Entrance entrance) override;
    void leaveItemSelection(BuyItemLayerPushFromLayer from) override;

    void openGemShop(PushFromLayer from) override;
    void openCoinShop(PushFromLayer from) override;
    void openHeartShop(BuyHeartLayerPushFromLayer from) override;
    void pushGemShopOverGame() override;
    void leaveShop(PushFromLayer from) override;
    void leaveHeartShop(BuyHeartLayerPushFromLayer from) override;

    void startGame() override;

    engine::Node* makeHowToPlayPanel() override;
    void showMoreGamesPanel(engine::Layer* landing) override;

private:
    // The world or the friends' ranking, by a cut: where the lists' back buttons lead.
    void backToRanking(bool world, bool animateCoinBar);
    void goBackTo(ShopNavigation::Target target);
};
