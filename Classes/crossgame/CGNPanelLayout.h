#pragma once

#include <string>

#include "crossgame/CGNOrientation.h"
#include "engine/base/Geometry.h"

// Where the more-games panel puts its parts, for one orientation, window and number of
// games: window coordinates for the panel's own parts, container coordinates for the rows,
// row-picture coordinates (origin at its lower-left corner) for what a row holds.
//
// Portrait rows are 334 points high and stand kRowPitch apart; the container holds every
// row with kBottomMargin beneath the last, so the scroll view reaches each one whole.
class CGNPanelLayout {
public:
    static constexpr float kRowPitch = 344;
    static constexpr float kRowHalfHeight = 167;
    static constexpr float kBottomMargin = 40;
    static constexpr float kLandscapeRowPitch = 556;
    static constexpr float kIconWidth = 150;

    CGNPanelLayout(CGNOrientation orientation, const engine::Size& window, int games);

    bool isLandscape() const { return landscape_; }
    const engine::Size& window() const { return window_; }

    const char* shieldPicture() const;
    const char* backdropPicture() const;
    const char* topBarPicture() const;
    const char* lowerBarPicture() const;
    // Picture 01 for even rows, 02 for odd ones.
    std::string rowPicture(int row) const;

    // The bottom of the backdrop and the lower bar.
    float barY() const { return landscape_ ? 87.0f : 188.0f; }
    // The tab's y while the panel is open.
    float openTabY() const { return landscape_ ? 88.0f : 188.0f; }
    engine::Vec2 viewPosition() const { return {0, landscape_ ? 107.0f : 208.0f}; }
    engine::Size viewSize() const;
    engine::Size containerSize() const { return container_; }
    // The content offset that shows the top of the rows.
    engine::Vec2 topOffset() const { return {0, viewSize().height - container_.height}; }
    engine::Vec2 rowCentre(int row) const;

    engine::Vec2 iconPosition() const { return landscape_ ? engine::Vec2(129, 341) : engine::Vec2(107, 243); }
    engine::Vec2 badgePosition() const { return landscape_ ? engine::Vec2(110, 426) : engine::Vec2(88, 328); }
    engine::Vec2 namePosition() const { return landscape_ ? engine::Vec2(220, 428) : engine::Vec2(198, 330); }
    engine::Size nameBox() const { return landscape_ ? engine::Size(240, 54) : engine::Size(400, 54); }
    engine::Vec2 descriptionPosition() const { return landscape_ ? engine::Vec2(48, 250) : engine::Vec2(26, 152); }
    float descriptionWidth() const { return landscape_ ? 440.0f : 600.0f; }
    engine::Vec2 buttonPosition() const { return landscape_ ? engine::Vec2(360, 296) : engine::Vec2(470, 198); }

private:
    bool landscape_;
    engine::Size window_;
    int games_;
    engine::Size container_;
};
