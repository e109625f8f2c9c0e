#pragma once

#include <memory>

#include "core/PendingTransfers.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Ref;
class Sprite;
}  // namespace engine

class CustomMenuItemSprite;
class DayNightBackdrop;

// The frame of every board-style screen (the pause and level-up boards, the shops, friend
// details, the message box): the day or night sky, a back button at the top left, a large
// titled board whose content layer the subclass fills, and the two mascots at the bottom
// corners. It holds the requests and downloads the subclass starts and detaches them when
// the screen leaves the stage.
class BaseCommonBoardLayer : public engine::Layer {
public:
    enum Tag {
        kTagBackCaption = 1002,
        kTagBoard = 1001,
        kTagTitle = 1003,
        kTagContent = 1004,
        kTagRightMascot = 1005,
        kTagLeftMascot = 1006,
        kTagBackMenu = 1007,
        kTagCloud = 1008,
        kTagBackdrop = 1009,
    };

    // Null when the board or the back button cannot be built.
    static BaseCommonBoardLayer* create();
    bool init() override;
    // Out of line, so subclasses need not see the sky helper.
    BaseCommonBoardLayer();
    ~BaseCommonBoardLayer() override;

    void setBackButtonText(const char* text);
    void setTitleText(const char* text);

    // The back button's press; empty here, subclasses chain to it.
    virtual void backDidClicked(engine::Ref* sender);
    // Every menu that is a direct child of the screen stops (starts again) taking touches;
    // menus inside the board are the subclass's own.
    virtual void disableAllBtns();
    virtual void enableAllBtns();
    // One second after the app came back, the sky follows the clock.
    virtual void appDidBecomeActive();

    void onExit() override;

    // A subclass adds each request before sending it and each download before starting it.
    PendingTransfers& getPendingTransfers() { return pending_; }
    engine::Layer* getContentLayer() const { return content_; }
    CustomMenuItemSprite* getBackButton() const { return backButton_; }
    engine::Sprite* getBoard() const;
    bool isDay() const;
    void switchBackground();

private:
    bool addBackButton();
    bool addBoard();
    void addMascots();
    void startEntryMotions();
    void onBackClick(engine::Ref* sender);

    PendingTransfers pending_;
    std::unique_ptr<DayNightBackdrop> backdrop_;
    engine::Layer* content_ = nullptr;             // retained
    CustomMenuItemSprite* backButton_ = nullptr;  // retained
};
