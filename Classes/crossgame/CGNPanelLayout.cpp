/*
 * Computes picture names, sizes and positions for the more-games panel. The constructor fixes the
 * container size once; portrait row centres and the content offset are derived from it, so rows,
 * container and view agree.
 */
#include "crossgame/CGNPanelLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


CGNPanelLayout::CGNPanelLayout(CGNOrientation orientation, const engine::Size& window, int games)
    : landscape_(orientation == CGNOrientationLandscape), window_(window), games_(std::max(games, 0)) {
    if (landscape_) {
        // Rows stand side by side and fill at least the window: 3 games need 1668, 1 game in a
        // window 960 wide gets 960.
        container_ = {std::floor(std::max(kLandscapeRowPitch * static_cast<float>(games_), window_.width)), 448};
    } else {
        // The last row needs no gap below it, only the margin: 3 games give 344 * 3 - 10 + 40 =
        // 1062.
        container_ = {640, kRowPitch * static_cast<float>(games_) - (kRowPitch - 2 * kRowHalfHeight) + kBottomMargin};
        if (games_ == 0) container_.height = kBottomMargin;
    }
}

const char* CGNPanelLayout::shieldPicture() const { return landscape_ ? "cgn_land_img_bg02.png" : "cgn_img_bg02.png"; }

const char* CGNPanelLayout::backdropPicture() const {
    return landscape_ ? "cgn_land_img_bg01.png" : "cgn_img_bg01.png";
}

const char* CGNPanelLayout::topBarPicture() const {
    return landscape_ ? "cgn_land_img_topBar.png" : "cgn_img_topBar.png";
}

const char* CGNPanelLayout::lowerBarPicture() const {
    return landscape_ ? "cgn_land_img_lowerBar.png" : "cgn_img_lowerBar.png";
}

std::string CGNPanelLayout::rowPicture(int row) const {
    char name[48];
    std::snprintf(name, sizeof name, landscape_ ? "cgn_land_img_content_bg%02d.png" : "cgn_img_content_bg%02d.png",
                  row % 2 + 1);
    return name;
}

engine::Size CGNPanelLayout::viewSize() const {
    if (landscape_) return {window_.width, 448};
    return {window_.width, window_.height == 960 ? 658.0f : 834.0f};
}

engine::Vec2 CGNPanelLayout::rowCentre(int row) const {
    auto index = static_cast<float>(row);
    if (landscape_) return {kLandscapeRowPitch * index + kLandscapeRowPitch / 2, 224};
    // Row 0 is topmost although y grows upwards: with 3 games the centres are at 895, 551 and 207,
    // and the last row ends at 207 - 167 = 40, the bottom margin.
    return {320, container_.height - kRowHalfHeight - kRowPitch * index};
}
