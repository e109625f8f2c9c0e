/*
 * Sizes a new node to the director's window size, with its anchor in the middle.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

bool Layer::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
