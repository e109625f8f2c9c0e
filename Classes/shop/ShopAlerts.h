#pragma once
#include "core/ScreenLayers.h"

class BaseAlertLayer;
class BaseAlertLayerDelegate;
class BaseCommonBoardLayer;

// The message boxes of the shops: each sits at (0, 0) over the whole shop at z-order 10000,
// with the shop as its delegate and the shop's buttons off until it is closed.
class ShopAlerts {
public:
    static constexpr int kBoxZOrder = ScreenLayers::kZOrderMessageBox;

    // A box under the connection title: a refusal with the server's text and status, the
    // billing set-up failure. Null when it cannot be built.
    static BaseAlertLayer* connectionBox(const char* text, const char* code);
    // Adds the box (a null box is nothing); a tag of 0 leaves the box's own.
    static void show(BaseCommonBoardLayer* shop, BaseAlertLayerDelegate* delegate, BaseAlertLayer* box, int tag,
                     bool disableButtons = true);
    // Removes the box and turns the shop's buttons back on.
    static void close(BaseCommonBoardLayer* shop, BaseAlertLayer* box);

private:
    ShopAlerts() = default;
};
