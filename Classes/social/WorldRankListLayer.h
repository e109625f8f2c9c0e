#pragma once

#include "social/WeeklyRankingLayer.h"

// The world's weekly ranking as the game server ranks it, with the player's own world rank
// pinned above the list (a LOGIN banner for a guest). The list is cached in the profile, so
// a screen built later shows it without asking again.
class WorldRankListLayer : public WeeklyRankingLayer {
public:
    enum Tag {
        kTagWeeklyBar = 3,
        kTagCountDownLabel = 4,
        kTagRowMenu = 5,
        kTagNoConnectionBox = 6,
        kTagBonusPopup = 7,
    };
    static constexpr const char* kTimedEvent = "Leaderboard_World_Time_Spent";

    static WorldRankListLayer* create(bool animateIn, bool animateCoinBar);
    WorldRankListLayer();
    ~WorldRankListLayer() override;

    using WeeklyRankingLayer::init;
    bool init(bool animateIn, bool animateCoinBar) override;
    void backDidClicked(engine::Ref* sender) override;
    void appDidBecomeActive() override;
    void jsonManagerDidParseGetWorldRankListWithArray(engine::Array* entries, JSONManager* request,
                                                      engine::String* message) override;

    // Builds this screen's parts of the frame, and the list when it is cached; otherwise
    // asks for it.
    void setUp();
    void updateTable();
    void getWorldRankListWithInfo(const char* userId);
    void onReturnToFriendListClick(engine::Ref* sender);

protected:
    engine::Array* cachedList() const override;
    void refetchList() override;
    void rebuildAfterLogin() override;
    void onOtherRankingClick(engine::Ref* sender) override { onReturnToFriendListClick(sender); }
    void buildRow(int index) override;

private:
    // The own-rank banner (or a guest's LOGIN banner) at the top of the list; its height.
    float addBanner(engine::Menu* rows, engine::Array* list, bool guest);
};
