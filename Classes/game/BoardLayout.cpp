#include "game/BoardLayout.h"

#include <cmath>
#include <cstdlib>

BoardLayout BoardLayout::onScreen(const engine::Size& window, float topBarHeight, float keyboardHeight, int n) {
    BoardLayout layout;
    layout.n = n;
    layout.size = engine::Size(static_cast<float>(n * 100), static_cast<float>(n * 100));
    layout.scale = kWidthOnScreen / static_cast<float>(n * 100);
    const float middle = (window.height - topBarHeight + keyboardHeight) / 2;
    layout.position = engine::Vec2((window.width - kWidthOnScreen) / 2, middle - layout.size.height * layout.scale / 2);
    return layout;
}

engine::Vec2 BoardLayout::tileCoordinateFromPos(const engine::Vec2& point) const {
    const float width = size.width * scale;
    const float height = size.height * scale;
    if (point.x < position.x || point.x >= position.x + width || point.y < position.y ||
        point.y >= position.y + height) {
        return {-1, -1};
    }
    const float cell = width / static_cast<float>(n);
    const int column = static_cast<int>((point.x - position.x) / cell);
    // With n = 7, cells 100 wide and the board at the origin, the point (250, 650) gives column 2
    // and row 7 - 1 - 6 = 0, the top row.
    const int row = n - 1 - static_cast<int>((point.y - position.y) / cell);
    if (column < 0 || column >= n || row < 0 || row >= n) return {-1, -1};
    return {static_cast<float>(column), static_cast<float>(row)};
}

BoardLayout::StarPath BoardLayout::scoreStarPath(int column, int row, float windowHeight) const {
    StarPath path;
    const int x = static_cast<int>((column * 100 + 50) * scale + position.x);
    const int y = static_cast<int>(((n - 1 - row) * 100 + 50) * scale + position.y);
    const int targetX = 310;
    const int targetY = static_cast<int>(windowHeight - 40);
    path.start = {static_cast<float>(x), static_cast<float>(y)};
    path.target = {static_cast<float>(targetX), static_cast<float>(targetY)};
    const float dx = static_cast<float>(targetX - x);
    const float dy = static_cast<float>(targetY - y);
    path.seconds = std::sqrt(dx * dx + dy * dy) / 400;
    const int midX = (x + targetX) / 2;
    const int midY = (y + targetY) / 2;
    // A start on the target itself has no direction: the curve is then bent straight sideways.
    const bool onTarget = x == targetX && y == targetY;
    // The division is done in double, so a start level with the target gives minus infinity and an
    // angle of minus 90 degrees.
    const double angle =
        onTarget ? 0.0 : std::atan(-static_cast<double>(std::abs(x - targetX)) / std::abs(targetY - y));
    const double side = x <= targetX ? -1 : 1;
    path.control = {static_cast<float>(static_cast<int>(midX + side * 100 * std::cos(angle))),
                    static_cast<float>(static_cast<int>(midY + side * 100 * std::sin(angle)))};
    return path;
}
