#pragma once

#include "engine/base/Geometry.h"

// Where the board's cells are on the play screen, and the path of the score stars.
struct BoardLayout {
    engine::Vec2 position;   // the board node's lower left corner on the screen
    engine::Size size;       // the board node's content size (n x 100 board units square)
    float scale = 1;         // the board node's scale
    int n = 7;

    // How wide the board stands on the play screen, whatever its n.
    static constexpr float kWidthOnScreen = 600;
    // The board of the play screen: centred across, and centred up and down in the room
    // between the keyboard below and the top bar above.
    static BoardLayout onScreen(const engine::Size& window, float topBarHeight, float keyboardHeight, int n);

    // The cell under a point of the screen as (column, row), or (-1, -1) off the board; the
    // top and right edges belong to no cell.
    engine::Vec2 tileCoordinateFromPos(const engine::Vec2& point) const;

    struct StarPath {
        engine::Vec2 start;    // the cell's centre, in whole points
        engine::Vec2 target;
        engine::Vec2 control;  // both control points of the curve
        float seconds = 0;     // 400 points per second along the straight line
    };
    // From the centre of a cell to the score display at (310, H - 40), bent away from the
    // straight line by 100 points.
    StarPath scoreStarPath(int column, int row, float windowHeight) const;
};
