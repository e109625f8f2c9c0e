#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "core/BaseStatusLayer.h"
#include "core/LowPriorityMenuDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/input/ScrollViewDelegate.h"
#include "server/ImageConnectionDelegate.h"
#include "social/PictureRows.h"

namespace engine {
class Dictionary;
class Menu;
class ScrollView;
class SpriteBatchNode;
}  // namespace engine

class LMLoadingIndicator;
class UserInfo;

// What the invitation list and the heart-request list share: a status frame without a play
// button whose table holds a list of friends, each row with the friend's picture, name and
// one button; a busy indicator of its own; message boxes that keep the screen's buttons off
// until they are closed; and a list that is fetched again when the app comes back.
class FriendPickListLayer : public BaseStatusLayer,
                            public engine::ScrollViewDelegate,
                            public LowPriorityMenuDelegate,
                            public BaseAlertLayerDelegate,
                            public ImageConnectionDelegate {
public:
    enum Tag { kTagRowMenu = 2 };
    static constexpr float kListHeight = 475;
    static constexpr float kTallScreenExtra = 110;
    static constexpr float kTouchWidth = 526;

    // How a screen's rows and its own nodes differ.
    struct Design {
        int indicatorTag;
        int noConnectionBoxTag;
        const char* buttonCaptionKey;
        float buttonCaptionSize;
        int buttonPictureTag;  // the tag of the button's picture, or -1 for none
    };

    ~FriendPickListLayer() override;

    void appDidBecomeActive() override;
    void disableAllButtons() override;
    void enableAllButtons() override;
    void scrollViewDidScroll(engine::ScrollView*) override {}
    void scrollViewDidZoom(engine::ScrollView*) override {}
    bool lowPriorityMenuTouchBegan(engine::Touch* touch) override;
    void baseAlertLayerDidClickClose(BaseAlertLayer* box) override;
    void jsonManagerDidFail(JSONManager* request, const char* code) override;
    void imageConnectionDidFinishLoadingWithTexture(engine::Texture2D* texture, ImageConnection* download) override;

    // Builds the list from the screen's cached list in the profile.
    void updateTable();

    engine::ScrollView* getListView() const { return listView_.get(); }
    engine::Menu* getRowMenu() const;
    const PictureRows& getPictureRows() const { return pictures_; }

protected:
    explicit FriendPickListLayer(const Design& design);

    // The list screen's part of the set-up, after the frame's.
    void setUpList(int screenKind);
    LMLoadingIndicator* getListIndicator() const;
    void startIndicator();
    void stopIndicator();
    void showMessageBox(const char* title, const char* text, const char* code, int tag = -1);
    // A list answer: a refusal shows its box; a list replaces the cached one and is shown.
    void takeListAnswer(engine::Array* records, engine::String* message, engine::Array* (UserInfo::*initList)());

    // The profile's cached list this screen shows; null while there is none.
    virtual engine::Array* cachedList() const = 0;
    virtual void fetchList() = 0;
    // The press of a row's button, whose tag is the row's index.
    virtual void rowButtonPressed(engine::Ref* sender) = 0;
    // The list has been taken off the screen, to be built again.
    virtual void listDidGoAway() {}
    // The row's record, or null when the list no longer has that row.
    engine::Dictionary* recordOf(engine::Ref* sender) const;

private:
    void showMessageBox(BaseAlertLayer* box, int tag);
    void removeListView();
    void addRow(engine::Node* container, engine::Menu* rows, engine::SpriteBatchNode* lines,
                engine::Dictionary* record, int index, float rowTop, float rowWidth, float rowPitch);
    float tallScreenExtra() const;

    Design design_;
    engine::RefPtr<engine::ScrollView> listView_;
    PictureRows pictures_;
};
