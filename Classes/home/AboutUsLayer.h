#pragma once

#include "core/BaseAlertLayerDelegate.h"
#include "core/LowPriorityMenuDelegate.h"
#include "engine/input/ScrollViewDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class ScrollView;
class Sprite;
}  // namespace engine

// The about-us panel of the settings screen: on a board like the settings board, a page
// that scrolls up and down with the product logo, three link buttons (the product's social
// page, the maker's web site, the maker's social page), the app version, the player's id
// and a short description. A link first asks whether to leave the game. The settings
// screen builds the panel once, shows and hides it by scaling, and is the parent whose
// buttons the panel switches off while its question is up.
class AboutUsLayer : public engine::Layer,
                     public engine::ScrollViewDelegate,
                     public LowPriorityMenuDelegate,
                     public BaseAlertLayerDelegate {
public:
    enum Tag {
        kTagBoard = 1,
        kTagHolder = 2,
        kTagLinkMenu = 3,
        kTagContentBottom = 4,
        kTagFixedBottom = 5,
        kTagTitle = 100,
    };
    // The choice box's buttons.
    static constexpr int kTagNo = 100;
    static constexpr int kTagYes = 101;
    static constexpr int kLinkCount = 3;

    static AboutUsLayer* create();
    bool init() override;
    ~AboutUsLayer() override;

    void baseAlertLayerDidClickClose(BaseAlertLayer* alert) override;
    void horizontalButtonsAlertDidClickButton(engine::Node* button, BaseAlertLayer* alert) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    virtual void enableAllButtons();
    virtual void disableAllButtons();
    bool lowPriorityMenuTouchBegan(engine::Touch* touch) override;

    void onButtonClick(engine::Ref* sender);
    // Back to the top of the page, without motion; any timer of the panel stops.
    void stopAutoScroll();

    engine::ScrollView* getScrollView() const { return scrollView_; }
    engine::Sprite* getBoard() const;
    engine::Node* getContent() const;

private:
    bool addBoard();
    void addScrollView(engine::Sprite* board);
    void updateTable();
    void scrollToTop();
    void setButtonsEnabled(bool enabled);

    engine::ScrollView* scrollView_ = nullptr;  // retained
};
