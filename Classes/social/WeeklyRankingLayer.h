#pragma once

#include <string>
#include <unordered_map>

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseStatusLayer.h"
#include "core/DailyBonus.h"
#include "core/LowPriorityMenuDelegate.h"
#include "core/PushFrom.h"
#include "core/ScreenLayers.h"
#include "engine/base/RefPtr.h"
#include "engine/input/ScrollViewDelegate.h"
#include "home/LoginBonusLayerDelegate.h"
#include "server/ImageConnectionDelegate.h"

namespace engine {
class Array;
class Dictionary;
class Label;
class Layer;
class Menu;
class MenuItem;
class ScrollView;
class Sprite;
class SpriteBatchNode;
class Texture2D;
}  // namespace engine

class BaseAlertLayer;

// What the friends' and the world weekly rankings share, as two status-frame screens of one
// design: the weekly bar with its count-down, one scrolling list built whole with pictures
// from the picture cache or downloaded, the two buttons beside the play button, the social
// login with its game-server login and daily-bonus popup, the message boxes and the
// hand-over to the friend card, the item selection and the invitation list.
class WeeklyRankingLayer : public BaseStatusLayer,
                           public engine::ScrollViewDelegate,
                           public LowPriorityMenuDelegate,
                           public BaseAlertLayerDelegate,
                           public LoginBonusLayerDelegate,
                           public ImageConnectionDelegate {
public:
    // Tags in the frame's back/play menu.
    static constexpr int kTagOtherRankingButton = 1;
    static constexpr int kTagAddFriendButton = 2;
    static constexpr int kMessageBoxZOrder = ScreenLayers::kZOrderMessageBox;
    static constexpr int kPopupZOrder = ScreenLayers::kZOrderFront;
    static constexpr int kLoginRequestTag = 100;
    static constexpr float kCountDownInterval = 60.0f;

    ~WeeklyRankingLayer() override;

    void onEnter() override;
    void onExit() override;
    void disableAllButtons() override;
    void enableAllButtons() override;
    void nextDidClicked(engine::Ref* sender) override;

    // Builds the rows that come within a view's height of the visible part.
    void scrollViewDidScroll(engine::ScrollView*) override { buildRowsInView(); }
    void scrollViewDidZoom(engine::ScrollView*) override {}
    bool lowPriorityMenuTouchBegan(engine::Touch* touch) override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;
    void imageConnectionDidFinishLoadingWithTexture(engine::Texture2D* texture, ImageConnection* download) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void jsonManagerDidParseLoginWithDict(engine::Dictionary* answer, JSONManager* request,
                                          engine::String* message) override;
    void loginBonusLayerDidClickClose() override;

    // --- the social login ---
    void loginFacebook();
    void facebookDidLoginSuccessCallback();
    void facebookDidLoginFailCallback();
    void loginWithInfo(const char* token, const char* expiryDate, int tag);
    void popBonus();

    // --- the weekly count-down ---
    void startWeeklyCountDown(float dt);
    void updateWeeklyCountDownLabelWithMinute(int minutes);
    engine::Label* getWeeklyCountDownLabel() const;

    // --- navigation ---
    void onAddFriendClick(engine::Ref* sender);
    void onFriendDetailClick(engine::Ref* sender);
    void pushToInviteFriendLayer(engine::Node* sender = nullptr);
    void pushToBuyItemLayer(engine::Node* sender = nullptr);

    // The list build and its parts, as the tests and the benchmark look at them.
    engine::Array* getProfilePictureArray() const { return profilePictureArray_.get(); }
    engine::Layer* getTableContainer() const { return tableContainer_.get(); }
    engine::ScrollView* getTableScrollView() const { return tableScrollView_.get(); }
    int getShownCountDownMinute() const { return shownCountDownMinute_; }
    int getBuiltRowCount() const { return builtRows_; }
    const DailyBonus& getDailyBonus() const { return dailyBonus_; }
    bool getIsLoginInProgress() const { return isLoginInProgress_; }

    // The tags and names in which the two rankings differ, in this order.
    struct Design {
        int screenKind;
        int weeklyBarTag;
        int countDownLabelTag;
        int rowMenuTag;
        int noConnectionBoxTag;
        int bonusPopupTag;
        const char* rankingIcon;
        const char* otherRankingPicture;
        const char* timedEvent;
        // Where the friend card, the invitation list and the item selection lead back to.
        struct PushFrom {
            FriendDetailLayerPushFromLayer friendCard;
            InviteFriendLayerPushFromLayer invitationList;
            BuyItemLayerPushFromLayer itemSelection;
        } pushFrom;
    };

protected:
    explicit WeeklyRankingLayer(const Design& design);

    // The list this screen shows, from the profile; null while it is not cached.
    virtual engine::Array* cachedList() const = 0;
    // Asks the server for the list again, when the count-down ran out.
    virtual void refetchList() = 0;
    // After an accepted login without a bonus, and when the bonus popup closes.
    virtual void rebuildAfterLogin() = 0;
    virtual void onOtherRankingClick(engine::Ref* sender) = 0;

    // Detaches and lets go of the previous list, names the screen kind, sets the captions
    // and adds the two buttons beside the play button.
    void setUpRankingFrame();
    // Empties the content box and the picture array, and measures the row template.
    void clearTable();
    // The overlay, the weekly bar with the count-down (which starts ticking), the ranking
    // icon and the title; the count-down is read from the profile.
    void addWeeklyHeader();
    // The row template's size: "table_rankingcurrent.png" with 20 points more height.
    const engine::Size& rowSize() const { return rowSize_; }
    engine::Size contentBoxSize() const;
    static float tallScreenExtra();

    // The plain container of the list, of the row width and `height`, with the separator
    // batch and the row menu; the menu is returned.
    engine::Menu* addTableContainer(float height);
    // The separator line under the row whose top edge lies at `top`.
    void addSeparator(int index, float top);
    // The list's rows are built from the top down as they come near the visible part of the
    // list: `count` rows whose first has its top edge at `firstRowTop` in the container.
    // A table of thousands of friends thus opens within a frame; a row once built stays.
    void beginRows(int count, float firstRowTop);
    void buildRowsInView();
    virtual void buildRow(int index) = 0;
    float rowTop(int index) const { return firstRowTop_ - static_cast<float>(index) * rowSize_.height; }

    // The separator, rank badge, picture with frame, level plate, name and score of one row
    // whose top edge lies at `rowTop`; the picture is appended to the picture array.
    engine::Sprite* addRowDecor(int index, const std::string& rankText, const char* placeholder,
                                engine::Dictionary* record);
    // A row's tap area: invisible for others, the highlighted own row for the player.
    engine::MenuItem* addTapArea(engine::Menu* menu, int index, float centreY, bool ownRow);
    // The picture of `url` on `placeholder`: from the cache, or downloaded under `index`.
    void loadPicture(engine::Sprite* placeholder, const std::string& url, int index);
    // Puts the container into a new list view on the content box, showing its top.
    void attachListView(bool touchEnabled);
    engine::Menu* getRowMenu() const;
    // A sprite of a picture the rows repeat: each picture is looked up once per screen, not
    // once per row. Null when the picture cannot be loaded.
    engine::Sprite* rowSprite(const std::string& picture);

    void showMessageBox(const char* title, const char* text, const char* code, int tag = engine::Node::kInvalidTag);
    // At (0, 0) over everything, this screen its delegate; nothing for a null box.
    void showBox(BaseAlertLayer* box, int tag = engine::Node::kInvalidTag);
    void removeBox(engine::Node* box);
    void shrinkButtonsAndThen(bool withPlayButton, void (WeeklyRankingLayer::*then)(engine::Node*));
    void postToSocialNetwork(const char* action, const std::string& link, const char* path);

    engine::RefPtr<engine::Array> profilePictureArray_;
    engine::RefPtr<engine::Layer> tableContainer_;
    engine::RefPtr<engine::ScrollView> tableScrollView_;
    DailyBonus dailyBonus_;
    int shownCountDownMinute_ = 0;
    bool isLoginInProgress_ = false;

private:
    std::unordered_map<std::string, engine::RefPtr<engine::Texture2D>> rowTextures_;
    engine::Size rowSize_;
    engine::SpriteBatchNode* lines_ = nullptr;  // in the container
    int rowCount_ = 0;
    int builtRows_ = 0;
    float firstRowTop_ = 0;
    void releaseListView();
    void addScreenButton(int tag, const char* picture, float x, float delay,
                         void (WeeklyRankingLayer::*handler)(engine::Ref*));
    void onOtherRankingButton(engine::Ref* sender) { onOtherRankingClick(sender); }

    Design design_;
};
