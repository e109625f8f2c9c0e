#include "home/SettingBoard.h"

#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

constexpr const char* kBoardPicture = "table_setting.png";
constexpr const char* kTitleFont = Fonts::kCaption;
constexpr float kTitleSize = 50;
constexpr float kBoardDrop = 115;
constexpr float kTitleDrop = 30;

}  // namespace

Sprite* SettingBoard::create(const char* title, int titleTag) {
    Sprite* board = Sprite::create(kBoardPicture);
    if (!board) return nullptr;
    const Size window = Director::getInstance()->getWinSize();
    const Size& size = board->getContentSize();
    // Half the height comes off because the position names the board's centre: a board 600 high in
    // a window 960 high gets y = 960 - 300 - 115 = 545.
    board->setPosition(window.width / 2, window.height - size.height / 2 - kBoardDrop);
    if (Label* label = Label::create(title ? title : "", kTitleFont, kTitleSize)) {
        label->setColor(CustomUtilities::getWhiteColor());
        label->setPosition(size.width / 2, size.height - label->getContentSize().height / 2 - kTitleDrop);
        board->addChild(label, 0, titleTag);
    }
    return board;
}
