#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Picture.h"

namespace engine {

class Node;

// Draws the scene graph in software, one pixel a design point, on black: what a phone's
// screen would show of it. It runs only when a picture is asked for; nothing of it is part
// of a pass of the main loop.
//
// A node draws after its children of negative z and before the others; hidden nodes draw
// nothing, children included. Sprites show their texture rectangle (sheet frames turned
// and trimmed as their frame says, flips mirrored) tinted by their colour; colour layers
// fill their size; labels draw their lines with the glyphs of their font, where the
// label's layout put them; progress timers show their sprite cut to the bar or the sweep;
// a scroll view cuts its content to its view; a transition shows the scene it leaves, then
// the one it brings, then its own children. Opacity and colour are the displayed ones, so
// cascading parents count.
class SceneRenderer {
public:
    // The tree under `root` in a picture of `size` points. `root` stands where its own
    // position, anchor, scale and rotation put it, as if it had no parent. An empty picture
    // (logged) when no picture of that size can be made.
    static Picture render(const Node& root, const Size& size);
    // The director's running scene at the design size; a black picture while none runs.
    static Picture renderRunningScene();
};

}  // namespace engine
