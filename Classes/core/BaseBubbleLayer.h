#pragma once

#include "core/Fonts.h"
#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

class BaseBubbleLayerDelegate;

// The only bubble size there is; the bubble does not read it.
enum BubbleSize {
    kBubbleSizeNormal = 1,
};

// The mascot's question: a dimmed window, the mascot rising from the lower left corner and
// a speech bubble above it with the message, a confirm button with a caption and a close
// cross. Like the message box it reports to its delegate, never removes itself and blocks
// no touches.
class BaseBubbleLayer : public engine::Layer {
public:
    enum Tag {
        kTagBubble = 1,
        kTagConfirmButton = 3,
        kTagCloseButton = 4,
        kTagMenu = 5,
    };
    static constexpr const char* kMascotPicture = "character01.png";
    static constexpr const char* kBubblePicture = "popmsg_03.png";
    static constexpr const char* kClosePicture = "btn_cross.png";
    static constexpr const char* kConfirmPicture = "btn_04.png";
    static constexpr const char* kTextFont = Fonts::kCaption;

    // Null when a picture cannot be loaded.
    static BaseBubbleLayer* create(BubbleSize size, const char* message, const char* buttonText);
    virtual bool initWithBubbleSize(BubbleSize size, const char* message, const char* buttonText);
    ~BaseBubbleLayer() override;

    // Not owned.
    void setDelegate(BaseBubbleLayerDelegate* delegate) { delegate_ = delegate; }
    BaseBubbleLayerDelegate* getDelegate() const { return delegate_; }

    engine::Sprite* getMascot() const { return mascot_; }
    engine::Sprite* getBubble() const;
    engine::Node* getConfirmButton() const;
    engine::Node* getCloseButton() const;

    void onEnter() override;

private:
    bool addMascot();
    bool addBubble(const char* message, const char* buttonText);
    bool addButtons(engine::Sprite* bubble, const char* buttonText);
    void mascotDidJumpUpCallback(engine::Node* mascot);
    void onCloseClick(engine::Ref* sender);
    void onConfirmClick(engine::Ref* sender);

    BaseBubbleLayerDelegate* delegate_ = nullptr;
    engine::Sprite* mascot_ = nullptr;  // a child
};
