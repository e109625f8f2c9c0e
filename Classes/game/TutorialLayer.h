#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Array;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class TutorialLayerDelegate;

// The guide of the first-play tutorials: a mascot at the lower left with a speech bubble
// holding one text and a NEXT button, and a shade that darkens the window except one clear
// rectangle. It has no script: it shows the text of the current stage and tells its
// delegate when NEXT is pressed; the owner reads the stage to drive its own script. It takes
// no touches itself.
class TutorialLayer : public engine::Layer {
public:
    enum Tag {
        kTagBubble = 1,
        kTagMessage = 2,
        kTagNextButton = 3,
        kTagNextMenu = 5,
        kTagMascot = 6,
        kTagShadeAbove = 7,
        kTagShadeLeft = 8,
        kTagShadeBelow = 9,
        kTagShadeRight = 10,
        kTagPointer = 11,
    };
    static constexpr int kShadeOpacity = 150;
    static constexpr int kKeyboardBandHeight = 200;

    // Starts at stage 0 with text 0 and runs the entry. Null for no texts or when a picture
    // of the guide cannot be loaded.
    static TutorialLayer* create(engine::Array* texts);
    using engine::Layer::init;
    virtual bool init(engine::Array* texts);
    ~TutorialLayer() override;

    // Not owned.
    void setDelegate(TutorialLayerDelegate* delegate) { delegate_ = delegate; }
    TutorialLayerDelegate* getDelegate() const { return delegate_; }

    int getStage() const { return stage_; }
    // The text stays as it is.
    void setStage(int stage) { stage_ = stage; }
    // Shows the next stage's text when there is one; past the last, the last text stays.
    void nextStage();
    // Back to the stage a wrong-input message replaced; the text stays until the next one.
    void backToPreviousStage();
    // Shows a wrong-input message at stage -1, keeping the stage to come back to.
    void onInputError(const char* text);
    void setContent(const char* text);

    void showBubble();
    void hideBubble();
    void showConfirmBtn();
    void hideConfirmBtn();
    // Darkens the window around the clear rectangle whose lower left corner is (x, y).
    void addShadedArea(int x, int y, int width, int height);
    // Clears the keyboard band at the bottom of the window out of the shade below the hole.
    void unShadeKeyBoard();
    void deleteShadedArea();

    void onConfirmClick(engine::Ref* sender);
    void didShowZizoVozidCallback(engine::Node* mascot);
    void didShowBubbleCallback(engine::Node* bubble);
    void didShowButtonCallback(engine::Node* button);

    engine::Sprite* getMascot() const;
    engine::Sprite* getBubble() const;
    engine::Menu* getNextMenu() const;
    engine::Node* getNextButton() const;
    const char* getShownText() const;

private:
    bool addBubble();
    engine::Vec2 bubbleHome(const engine::Node* bubble) const;
    void addShadePiece(int tag, float x, float y, float width, float height);

    TutorialLayerDelegate* delegate_ = nullptr;
    int stage_ = 0;
    int savedStage_ = 0;
    engine::Array* texts_ = nullptr;  // retained copy
};
