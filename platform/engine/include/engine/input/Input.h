#pragma once

namespace engine {

// What the host (the device, the desktop host or a test) reports of the player's input.
// Touch points are in frame coordinates: pixels, origin at the top left, y down, as a
// device reports them; the engine converts them to design points. Each report is handed
// to the touch or key-pad dispatcher at once, on the calling (main) thread.
void injectTouchBegan(int id, float frameX, float frameY);
void injectTouchMoved(int id, float frameX, float frameY);
void injectTouchEnded(int id, float frameX, float frameY);
void injectTouchCancelled(int id, float frameX, float frameY);
void injectBackKey();
void injectMenuKey();

}  // namespace engine
