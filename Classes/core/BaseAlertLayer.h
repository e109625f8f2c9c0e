#pragma once

#include "core/Fonts.h"
#include "engine/scene/Layer.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {
class Label;
class Menu;
class Sprite;
}  // namespace engine

class BaseAlertLayerDelegate;

// The message box: a dimmed window and a box that pops in when it enters the stage, with a
// title, a text, an optional small error code and a close cross. It reports presses to its
// delegate and neither removes itself nor blocks touches: the caller adds it (at (0, 0),
// z-order 10000 as a rule), switches its own menus off, and removes the box and switches
// them on again in the callback.
class BaseAlertLayer : public engine::Layer {
public:
    enum Tag {
        kTagPopoutBox = 1001,
        kTagTitleLabel = 1002,
        kTagContentLabel = 1003,
        kTagMenu = 1004,
        kTagCloseButton = 1005,
        kTagErrorCodeLabel = 1006,
    };
    static constexpr const char* kBoxPicture = "popmsg_02.png";
    static constexpr const char* kClosePicture = "btn_cross.png";
    static constexpr const char* kTextFont = Fonts::kCaption;
    static constexpr const char* kErrorCodeFont = Fonts::kNumber;
    // The box's buttons are served before the screen's ordinary menus, so a screen button
    // lying under one of them cannot take its tap (touches beside them still pass).
    static constexpr int kButtonsPriority = engine::TouchDispatcher::kMenuHandlerPriority - 1;

    // Null when a picture of the box cannot be loaded.
    static BaseAlertLayer* create();
    bool init() override;
    ~BaseAlertLayer() override;

    // Each sets its text and places the label again for its new size.
    void setTitleText(const char* text);
    virtual void setContentText(const char* text);
    void setErrorCode(const char* text);

    // Not owned.
    void setDelegate(BaseAlertLayerDelegate* delegate) { delegate_ = delegate; }
    BaseAlertLayerDelegate* getDelegate() const { return delegate_; }

    engine::Sprite* getPopoutBox() const;
    engine::Label* getTitleLabel() const;
    engine::Label* getContentLabel() const;
    engine::Menu* getMenu() const;
    engine::Label* getErrorCodeLabel() const;

    void onEnter() override;

protected:
    // Puts the content label's centre at the point of the box.
    void placeContentText(const char* text, float dropBelowCentre);
    void onCloseClick(engine::Ref* sender);
    void onChoiceButtonClick(engine::Ref* sender);

private:
    bool addPopoutBox();
    void addLabels(engine::Sprite* box);
    bool addCloseButton(engine::Sprite* box);

    BaseAlertLayerDelegate* delegate_ = nullptr;
};
