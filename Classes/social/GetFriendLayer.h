#pragma once

#include "core/ScreenLayers.h"
#include "core/StoredKeys.h"
#include "engine/base/RefPtr.h"
#include "game/TutorialLayerDelegate.h"
#include "social/WeeklyRankingLayer.h"

namespace engine {
class MenuItem;
}

class CustomMenuItemSprite;

// The friends' weekly ranking, the hub of the meta-game: the player among the social
// network's friends, with pictures, the player's own row (posted once each time it comes
// back to first place), hearts given to friends, a LOGIN panel for guests, the world-ranking
// and add-friend buttons, and during the first play the guide that leads on to the item
// selection.
class GetFriendLayer : public WeeklyRankingLayer, public TutorialLayerDelegate {
public:
    enum Tag {
        kTagNoConnectionBox = 4,
        kTagBonusPopup = 6,
        kTagTutorial = 7,
        kTagWeeklyBar = 8,
        kTagCountDownLabel = 9,
        kTagRowMenu = 11,
        kTagGuestMenu = 12,
    };
    static constexpr int kHeartPictureTag = 1;
    static constexpr int kGuestPanelZOrder = ScreenLayers::kZOrderMessageBox;
    static constexpr float kGuideDelay = 0.3f;
    static constexpr float kGuidePause = 2.5f;
    static constexpr const char* kFirstLaunchKey = StoredKeys::kFirstLaunch;
    static constexpr const char* kTimedEvent = "Leaderboard_Time_Spent";

    static GetFriendLayer* create(bool animateIn, bool animateCoinBar);
    GetFriendLayer();
    ~GetFriendLayer() override;

    void jsonManagerDidParseGetFriendListWithArray(engine::Array* friends, engine::Dictionary* system,
                                                   engine::Array* messages, JSONManager* request,
                                                   engine::String* message) override;
    using WeeklyRankingLayer::init;
    bool init(bool animateIn, bool animateCoinBar) override;
    void backDidClicked(engine::Ref* sender) override;
    void appDidBecomeActive() override;
    void disableAllButtons() override;
    void enableAllButtons() override;
    void getFriendListWithInfo(const char* userId) override;
    void TutorialLayerDidClickConfirmBtn() override;
    void jsonManagerDidParseGiveHeartWithDict(engine::Dictionary* answer, JSONManager* request) override;

    // Builds this screen's parts of the frame, and the table when the list is cached.
    void setUp();
    void updateTable();
    void onWorldRankClick(engine::Ref* sender);
    void onAddHeartClick(engine::Ref* sender);
    void giveHeartWithInfo(const char* userId, const char* receiverId);
    void onTutorialMode();
    void delayLeaderBoardTutorial();

    bool getAnimateIn() const { return animateIn_; }
    bool getAnimateCoinBar() const { return animateCoinBar_; }
    bool getIsTutorialScheduled() const { return isTutorialScheduled_; }
    CustomMenuItemSprite* getGuestLoginButton() const { return guestLoginButton_.get(); }

protected:
    engine::Array* cachedList() const override;
    void refetchList() override;
    void rebuildAfterLogin() override;
    void onOtherRankingClick(engine::Ref* sender) override { onWorldRankClick(sender); }
    void buildRow(int index) override;

private:
    void addHeartButton(engine::Menu* rows, int index, float centreY, engine::Dictionary* record);
    void postFirstPlaceIfReached(int index);
    void addMoreFriendsRow(engine::Menu* rows, int index);
    void addGuestPanel();
    void onGuestLoginClick(engine::Ref*) { loginFacebook(); }
    void clearFriendTable();
    void applyNoHeartsRule();
    void scheduleGuideIfDue();
    engine::Rect guideHole(int childTag, float width, float height, float dx, float dy) const;

    bool animateIn_ = false;
    bool animateCoinBar_ = false;
    // The heart gift under way: its button while the table that showed it stands, and the
    // friend it went to, whatever the table became since.
    engine::RefPtr<engine::MenuItem> selectedHeartButton_;
    engine::RefPtr<engine::Dictionary> selectedHeartRecord_;
    int selectedHeartIndex_ = -1;
    engine::RefPtr<CustomMenuItemSprite> guestLoginButton_;
    bool isTutorialScheduled_ = false;
};
