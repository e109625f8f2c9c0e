#pragma once

#include <functional>
#include <string>

#include "core/ScreenLayers.h"
#include "engine/base/Geometry.h"

namespace engine {
class Array;
class Menu;
class Node;
class Ref;
class ScrollView;
class ScrollViewDelegate;
class SpriteBatchNode;
class Sprite;
}  // namespace engine

class BaseAlertLayer;
class BaseAlertLayerDelegate;
class CustomMenuItemSprite;

// The parts the message box and the invitation and heart-request lists build alike: the
// list's container with its separator lines and row menu, each row's breathing button, the
// list shown in its scroll view from the first row, and the message boxes over the screen.
class RowList {
public:
    static constexpr int kAlertZOrder = ScreenLayers::kZOrderMessageBox;

    // A container of `size` holding the separators' batch and `rows` (under `menuTag`).
    static engine::Node* makeContainer(const engine::Size& size, engine::Menu* rows, int menuTag,
                                       engine::SpriteBatchNode** lines);
    static void addSeparator(engine::SpriteBatchNode* lines, int row, float rowTop, float rowWidth, float rowPitch);
    // The row's button with its white caption, in `rows` under the row's index as its tag;
    // null when its picture is missing.
    static CustomMenuItemSprite* addButton(engine::Menu* rows, int row, engine::Sprite* picture, const char* caption,
                                           float captionSize, const std::function<void(engine::Ref*)>& onPress);
    // The container in the view, the view on `parent` (when not there yet), first row at the top.
    static void show(engine::ScrollView* view, engine::Node* container, engine::ScrollViewDelegate* delegate,
                     engine::Node* parent);

    static BaseAlertLayer* makeBox(const char* title, const char* text, const char* code);
    // A box over the screen; the screen turns its own buttons off.
    static void showBox(engine::Node* screen, BaseAlertLayer* box, BaseAlertLayerDelegate* owner, int tag);
    // The status a refused list answer carries, as its box's code.
    static std::string refusalCode(engine::Array* records);
};
