#pragma once

#include <string>

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseCommonBoardLayer.h"
#include "core/PushFrom.h"
#include "engine/base/RefPtr.h"
#include "engine/input/ScrollViewDelegate.h"
#include "server/ImageConnectionDelegate.h"
#include "server/JSONManagerDelegate.h"
#include "social/MessageRules.h"
#include "social/PictureRows.h"

namespace engine {
class Menu;
class ScrollView;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class LMLoadingIndicator;

// The player's pending messages from the game server, one row each: a friend asking for a
// heart (SEND), a heart from a friend (OK) and gifts of hearts, gems and coins (CLAIM).
// Answering one sends the player's new totals; once the server accepts them the profile
// takes them, a notice shows the server's text and the row leaves the list.
class MessageBoxLayer : public BaseCommonBoardLayer,
                        public engine::ScrollViewDelegate,
                        public BaseAlertLayerDelegate,
                        public JSONManagerDelegate,
                        public ImageConnectionDelegate {
public:
    enum Tag {
        kTagIndicator = 1,
        kTagNoConnectionBox = 2,
        kTagRowMenu = 3,
    };

    static MessageBoxLayer* create(MessageBoxLayerPushFromLayer pushFrom);
    MessageBoxLayer();
    ~MessageBoxLayer() override;

    void backDidClicked(engine::Ref* sender) override;
    void disableAllBtns() override;
    void enableAllBtns() override;
    void appDidBecomeActive() override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    void baseAlertLayerDidClickClose(BaseAlertLayer* box) override;
    void jsonManagerDidParseGetMessageBoxWithArray(engine::Array* records, JSONManager* request,
                                                   engine::String* message) override;
    void jsonManagerDidParseReadMessageWithDict(engine::Dictionary* answer, JSONManager* request) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void imageConnectionDidFinishLoadingWithTexture(engine::Texture2D* texture, ImageConnection* download) override;
    using BaseCommonBoardLayer::init;
    virtual bool init(MessageBoxLayerPushFromLayer pushFrom);

    void getMessageBoxWithInfo(const char* userId);
    void readMessageWithInfo(const char* userId, const char* msgType, const char* msgId, const char* bonusId,
                             const char* heart, const char* gem, const char* gold);
    void updateTable();
    void updateTimeHeart();
    void onRequestBtnClick(engine::Ref* sender);

    MessageBoxLayerPushFromLayer getPushFrom() const { return pushFrom_; }
    engine::ScrollView* getListView() const { return listView_.get(); }
    engine::Menu* getRowMenu() const;
    const PictureRows& getPictureRows() const { return pictures_; }
    engine::Sprite* getEmptyListPicture() const { return emptyPicture_.get(); }

private:
    LMLoadingIndicator* getIndicator() const;
    void showMessageBox(const char* title, const char* text, const char* code, int tag = -1);
    void showMessageBox(BaseAlertLayer* box, int tag);
    void removeListView();
    void addRow(engine::Node* container, engine::Menu* rows, engine::SpriteBatchNode* lines,
                engine::Dictionary* record, int index, float rowTop, float rowWidth, float rowPitch);

    MessageBoxLayerPushFromLayer pushFrom_ = kMessageBoxFromFriendRanking;
    engine::RefPtr<engine::ScrollView> listView_;
    engine::RefPtr<engine::Sprite> emptyPicture_;
    PictureRows pictures_;
    MessageRules::Totals pendingTotals_{0, 0, 0};
    int selectedRow_ = -1;
    // The answered message's id: the record that leaves the list when the server accepts,
    // wherever it stands by then.
    std::string selectedMsgId_;
};
