#include "game/HowToPlayLayer.h"

#include "core/CustomUtilities.h"
#include "core/Localization.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kBoardPicture = "table_setting.png";
constexpr const char* kTitleFont = "DOVarav_o.ttf";
constexpr float kTitleSize = 50;
constexpr float kBoardDrop = 115;
constexpr float kTitleDrop = 30;

}  // namespace

HowToPlayLayer* HowToPlayLayer::create() { return createAutoreleased<HowToPlayLayer>(); }

bool HowToPlayLayer::init() {
    if (!Layer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    setContentSize(window);
    Sprite* board = Sprite::create(kBoardPicture);
    // Without its board picture the panel stays an empty layer.
    if (!board) return true;
    const Size& size = board->getContentSize();
    board->setPosition(window.width / 2, window.height - size.height / 2 - kBoardDrop);
    addChild(board, 0, kTagBoard);
    if (Label* title = Label::create(getStringWithKey("HOW_TO_PLAY"), kTitleFont, kTitleSize)) {
        title->setColor(CustomUtilities::getWhiteColor());
        title->setPosition(size.width / 2, size.height - title->getContentSize().height / 2 - kTitleDrop);
        board->addChild(title, 0, kTagTitle);
    }
    return true;
}
