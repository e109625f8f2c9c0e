#include "game/PauseLayer.h"

#include "core/Localization.h"
#include "core/UserInfo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItemLabel.h"

namespace {
constexpr const char* kMenuMusic = "lumora_sfx_set3.m4a";
constexpr const char* kCaptionFont = "DOVarav_o.ttf";
constexpr float kCaptionSize = 45;
}  // namespace

PauseLayer* PauseLayer::create(bool howToPlayFirst) { return engine::createAutoreleased<PauseLayer>(howToPlayFirst); }

bool PauseLayer::init(bool howToPlayFirst) {
    if (!engine::Layer::init()) return false;
    howToPlayFirst_ = howToPlayFirst;
    engine::Menu* menu = engine::Menu::create();
    if (!menu) return false;
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    addButton(kResumeTag, "RESUME", window.height / 2 + 60);
    addButton(kEndGameTag, "END_GAME", window.height / 2 - 60);
    return true;
}

void PauseLayer::addButton(int tag, const char* captionKey, float y) {
    engine::Label* caption = engine::Label::create(getStringWithKey(captionKey), kCaptionFont, kCaptionSize);
    if (!caption) return;
    engine::MenuItemLabel* button = engine::MenuItemLabel::create(caption, engine::bindMenuHandler(this, &PauseLayer::onMenuButtonClick));
    if (!button) return;
    button->setPosition(engine::Director::getInstance()->getWinSize().width / 2, y);
    getChildByTag(kMenuTag)->addChild(button, 0, tag);
}

void PauseLayer::onMenuButtonClick(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    engine::Director* director = engine::Director::getInstance();
    switch (button->getTag()) {
        case kResumeTag:
            director->popScene();
            break;
        case kEndGameTag: {
            engine::AudioEngine* audio = engine::AudioEngine::getInstance();
            if (UserInfo::sharedInfo()->isBackgroundMusicPlaying() && !audio->isBackgroundMusicPlaying()) {
                audio->stopBackgroundMusic(true);
                audio->playBackgroundMusic(kMenuMusic, true);
            }
            UserInfo::sharedInfo()->setRestarted(true);
            director->popScene();
            break;
        }
        default:
            break;
    }
}
