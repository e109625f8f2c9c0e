#include "engine/Input.h"

// Input reaches nobody until touch and key dispatch exist.
namespace engine {

void injectTouchBegan(int, float, float) {}
void injectTouchMoved(int, float, float) {}
void injectTouchEnded(int, float, float) {}
void injectTouchCancelled(int, float, float) {}
void injectBackKey() {}
void injectMenuKey() {}

}  // namespace engine
