#include "game/PauseLayer.h"

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "game/HowToPlayLayer.h"

namespace {

constexpr const char* kMenuMusic = "lumora_sfx_set3.m4a";
constexpr const char* kCaptionFont = Fonts::kCaption;
constexpr float kCaptionSize = 45;
constexpr float kButtonsTop = 360;
constexpr float kButtonGap = 15;
constexpr int kMascotZOrder = ScreenLayers::kZOrderFront;
constexpr float kMascotScale = 0.8f;
constexpr float kMascotRiseDelay = 0.7f;

}  // namespace

PauseLayer* PauseLayer::create(bool howToPlayFirst) { return engine::createAutoreleased<PauseLayer>(howToPlayFirst); }

bool PauseLayer::init(bool howToPlayFirst) {
    if (!BaseCommonBoardLayer::init()) return false;
    howToPlayFirst_ = howToPlayFirst;
    setTitleText(getStringWithKey("PAUSE"));
    for (int tag : {kTagRightMascot, kTagLeftMascot}) {
        if (engine::Node* mascot = getChildByTag(tag)) mascot->setVisible(false);
    }
    if (engine::Node* back = getChildByTag(kTagBackMenu)) back->setScale(0);
    addButtons();
    addMascot();
    // Opens the rules by passing the real button through the click handler. It comes last because
    // triggerView looks up the mascot, and because the back button must already be shrunk so that
    // it can grow again. Without the button, null goes in and the handler returns at once.
    if (howToPlayFirst_) {
        engine::Node* menu = getBoard()->getChildByTag(kMenuTag);
        onMenuButtonClick(menu ? menu->getChildByTag(kHowToPlayTag) : nullptr);
    }
    return true;
}

void PauseLayer::addButtons() {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    // The menu and its resume button both have tag 100. They do not clash, as the menu is looked
    // up on the board and the button inside the menu.
    getBoard()->addChild(menu, 0, kMenuTag);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const struct {
        int tag;
        const char* caption;
        const char* picture;
    } buttons[] = {{kResumeTag, "RESUME", "btn_08.png"},
                   {kEndGameTag, "END_GAME", "btn_09.png"},
                   {kHowToPlayTag, "HOW_TO_PLAY", "btn_14.png"}};
    int row = 0;
    for (const auto& spec : buttons) {
        engine::Sprite* face = engine::Sprite::create(spec.picture);
        // row is not advanced, so the next button moves up and a missing picture leaves no gap.
        if (!face) continue;
        CustomMenuItemSprite* button = CustomMenuItemSprite::create(face, nullptr, this, &PauseLayer::onMenuButtonClick);
        const engine::Size size = button->getContentSize();
        // In a window 960 high with buttons 90 high, row 0 lands at 960 - 45 - 360 = 555 and the
        // rows below at 450 and 345, a step of 90 + 15.
        button->setPosition(window.width / 2,
                            window.height - size.height / 2 - kButtonsTop - static_cast<float>(row) * (size.height + kButtonGap));
        LumoraAnimation::pombleAnimationWithObject(button);
        if (engine::Label* caption = engine::Label::create(getStringWithKey(spec.caption), kCaptionFont, kCaptionSize,
                                                           size, engine::TextHAlignment::Center,
                                                           engine::TextVAlignment::Center)) {
            caption->setColor(CustomUtilities::getWhiteColor());
            caption->setPosition(size.width / 2, size.height / 2);
            button->addChild(caption);
        }
        menu->addChild(button, 0, spec.tag);
        ++row;
    }
}

void PauseLayer::addMascot() {
    engine::Sprite* mascot = engine::Sprite::create("character02.png");
    if (!mascot) return;
    mascot->setAnchorPoint(engine::Vec2(0, 0));
    mascot->setPosition(0, 0);
    mascot->setScale(kMascotScale);
    mascot->setOpacity(0);
    addChild(mascot, kMascotZOrder, kMascotTag);
    if (!howToPlayFirst_) LumoraAnimation::jumpUpAnimatedWithObject(mascot, nullptr, kMascotRiseDelay);
}

void PauseLayer::onEnter() {
    engine::Layer::onEnter();
    leaving_ = false;
}

void PauseLayer::onMenuButtonClick(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || leaving_) return;
    switch (button->getTag()) {
        case kResumeTag:
            leaveToGame();
            break;
        case kEndGameTag: {
            engine::AudioEngine* audio = engine::AudioEngine::getInstance();
            // The two calls differ: the first asks the profile, the second the audio engine. The
            // menu music is started when the profile has music on but the engine is silent.
            if (UserInfo::sharedInfo()->isBackgroundMusicPlaying() && !audio->isBackgroundMusicPlaying()) {
                audio->stopBackgroundMusic(true);
                audio->playBackgroundMusic(kMenuMusic, true);
            }
            // Set before the pop, since the play screen reads the flag when it comes back.
            UserInfo::sharedInfo()->setRestarted(true);
            leaveToGame();
            break;
        }
        case kHowToPlayTag: {
            engine::Sprite* board = getBoard();
            // A board at scale 0 has nothing to shrink, so the panel is shown directly; otherwise
            // it appears from the callback once the board has shrunk.
            if (board->getScale() == 0) {
                // Opened on the rules: the board never shows, not even for the blink of
                // its way out.
                board->stopAllActions();
                showHowToPlayLayer();
            } else {
                LumoraAnimation::scaleToZeroWithObject(
                    board, engine::CallFuncN::create(this, &PauseLayer::showHowToPlayCallback), 0);
            }
            break;
        }
        default:
            break;
    }
}

void PauseLayer::leaveToGame() {
    leaving_ = true;
    engine::Director::getInstance()->popScene();
}

void PauseLayer::showHowToPlayCallback(engine::Node*) { showHowToPlayLayer(); }

void PauseLayer::showHowToPlayLayer() { triggerView(kHowToPlayView); }

void PauseLayer::triggerView(int view) {
    engine::Node* backMenu = getChildByTag(kTagBackMenu);
    if (view == kHowToPlayView) {
        if (backMenu) LumoraAnimation::scaleToOriginalWithObject(backMenu, nullptr, 0);
        setBackButtonText(getStringWithKey("BACK"));
        // Made on the first visit and then kept as a shrunken child, so later visits grow the same
        // panel back.
        if (engine::Node* panel = getChildByTag(kHowToPlayPanelTag)) {
            LumoraAnimation::scaleToOriginalWithObject(panel, nullptr, 0);
        } else if (HowToPlayLayer* created = HowToPlayLayer::create()) {
            addChild(created, 0, kHowToPlayPanelTag);
        }
        if (engine::Node* mascot = getChildByTag(kMascotTag)) LumoraAnimation::moveDownAnimatedWithObject(mascot, nullptr, 0);
    } else if (view == kPauseMenuView) {
        if (engine::Node* panel = getChildByTag(kHowToPlayPanelTag)) {
            LumoraAnimation::scaleToZeroWithObject(panel, engine::CallFuncN::create(this, &PauseLayer::boardBackCallback), 0);
        }
        if (backMenu) LumoraAnimation::scaleToZeroWithObject(backMenu, nullptr, 0);
    }
}

void PauseLayer::boardBackCallback(engine::Node*) { LumoraAnimation::scaleToOriginalWithObject(getBoard(), nullptr, 0); }

void PauseLayer::backDidClicked(engine::Ref* sender) {
    if (leaving_) return;
    // The pause menu was not shown in this case, so the scene is left before the base or the view
    // switch does anything.
    if (howToPlayFirst_) {
        leaveToGame();
        return;
    }
    BaseCommonBoardLayer::backDidClicked(sender);
    if (engine::Node* mascot = getChildByTag(kMascotTag)) LumoraAnimation::jumpUpAnimatedWithObject(mascot, nullptr, 0);
    triggerView(kPauseMenuView);
}
