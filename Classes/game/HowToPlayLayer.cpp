#include "game/HowToPlayLayer.h"

#include "core/Localization.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "home/SettingBoard.h"

HowToPlayLayer* HowToPlayLayer::create() { return engine::createAutoreleased<HowToPlayLayer>(); }

bool HowToPlayLayer::init() {
    if (!engine::Layer::init()) return false;
    setContentSize(engine::Director::getInstance()->getWinSize());
    // Without its board picture the panel stays an empty layer.
    if (engine::Sprite* board = SettingBoard::create(getStringWithKey("HOW_TO_PLAY"), kTagTitle))
        addChild(board, 0, kTagBoard);
    return true;
}
