#include "social/GetFriendLayer.h"

GetFriendLayer* GetFriendLayer::create(bool animateIn, bool animateCoinBar) {
    return engine::createAutoreleased<GetFriendLayer>(animateIn, animateCoinBar);
}

bool GetFriendLayer::init(bool animateIn, bool animateCoinBar) {
    if (!engine::Layer::init()) return false;
    animateIn_ = animateIn;
    animateCoinBar_ = animateCoinBar;
    return true;
}
