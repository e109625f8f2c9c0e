/*
 * Maps a link button's tag to its page and works out the link touch area from the window and board
 * sizes alone.
 */
#include "home/AboutUsRules.h"

namespace {

constexpr float kHolderInsetWidth = 90;
constexpr float kHolderInsetHeight = 155;
constexpr float kFilterDrop = 117;

}  // namespace

AboutUsRules::Link AboutUsRules::linkOfButton(int tag) {
    switch (tag) {
        case 0:
            return Link::ProductSocialPage;
        case 1:
            return Link::MakerWebSite;
        case 2:
            return Link::MakerSocialPage;
        default:
            return Link::None;
    }
}

// A 640 x 960 window with a 600 x 800 board gives the origin (0, 43) and the size 510 x 645.
engine::Rect AboutUsRules::touchFilterRect(const engine::Size& window, const engine::Size& board) {
    return engine::Rect(0, window.height - board.height - kFilterDrop, board.width - kHolderInsetWidth,
                        board.height - kHolderInsetHeight);
}
