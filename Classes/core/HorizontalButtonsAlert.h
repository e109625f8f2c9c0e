#pragma once

#include "core/BaseAlertLayer.h"

namespace engine {
class Array;
}

// A message box with a row of choice buttons under its text, one per caption, left to
// right; button i carries tag 100 + i and reports through
// horizontalButtonsAlertDidClickButton. The close cross stays and reports a close.
class HorizontalButtonsAlert : public BaseAlertLayer {
public:
    static constexpr int kFirstButtonTag = 100;
    static constexpr const char* kButtonPicture = "btn_15.png";
    static constexpr const char* kSecondButtonPicture = "btn_07.png";

    // `captions` holds string objects; anything else gives a button without a caption.
    // Null when a picture cannot be loaded.
    static HorizontalButtonsAlert* create(engine::Array* captions);
    virtual bool initWithButtonTitles(engine::Array* captions);

    // The text centred in the box (the plain box sets it lower, above its error code).
    void setContentText(const char* text) override;

private:
    bool addChoiceButton(std::size_t index, const char* caption);
};
