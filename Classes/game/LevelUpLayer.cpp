#include "game/LevelUpLayer.h"

#include <string>

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "engine/actions/Actions.h"
#include "engine/input/Menu.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

using engine::Vec2;

namespace {

constexpr const char* kTitleFont = Fonts::kCaption;
constexpr const char* kNumberFont = Fonts::kNumber;
constexpr float kTextSize = 40;
constexpr float kLevelSize = 85;
constexpr float kGlowTurnSeconds = 4;

// How far right of the centre the gem stands after the reward text, by language.
float gemOffset() {
    switch (getLanguage()) {
        case kLanguageJapanese: return 15;
        case kLanguageKorean: return 10;
        default: return 42;
    }
}

// The width fixes the text box, in which the text is centred. A null label is passed on, so
// callers test the result before placing it.
engine::Label* brownLabel(const char* text, const char* font, float size, float width) {
    engine::Label* label = engine::Label::create(text, font, size, engine::Size(width, 0), engine::TextHAlignment::Center,
                                                 engine::TextVAlignment::Center);
    if (label) label->setColor(CustomUtilities::getBrownColor());
    return label;
}

}  // namespace

LevelUpLayer* LevelUpLayer::create(int level) { return engine::createAutoreleased<LevelUpLayer>(level); }

// The base must be initialised first: the title, the tagged children, the board and the content
// layer used below come from it.
bool LevelUpLayer::init(int level) {
    if (!BaseCommonBoardLayer::init()) return false;
    setTitleText(getStringWithKey("LEVEL_UP"));
    for (int tag : {kTagRightMascot, kTagLeftMascot}) {
        if (engine::Node* mascot = getChildByTag(tag)) mascot->setVisible(false);
    }
    if (engine::Node* back = getChildByTag(kTagBackMenu)) back->setScale(0);
    // Added after the sky, it dims the sky but not the board.
    CustomUtilities::addDimmedWindow(this);
    addCloseButton();
    addContent(level);
    return true;
}

void LevelUpLayer::addCloseButton() {
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the board's origin, the cross can take its position straight from the
    // title, which is also a child of the board.
    menu->setPosition(0, 0);
    getBoard()->addChild(menu, 0, kCloseMenuTag);
    engine::Sprite* face = engine::Sprite::create("btn_cross.png");
    if (!face) return;
    CustomMenuItemSprite* cross = CustomMenuItemSprite::create(face, nullptr, this, &LevelUpLayer::onCloseClicked);
    cross->setAnchorPoint(Vec2(0.5f, 0.5f));
    const engine::Node* title = getBoard()->getChildByTag(kTagTitle);
    const float contentWidth = getContentLayer()->getContentSize().width;
    // For a content width of 600 the cross stands 600 / 2 - 10 = 290 right of the title's position
    // and 30 above it.
    cross->setPosition(title->getPosition() + Vec2(contentWidth / 2 - 10, 30));
    LumoraAnimation::pombleAnimationWithObject(cross);
    menu->addChild(cross);
}

void LevelUpLayer::addContent(int level) {
    engine::Layer* content = getContentLayer();
    const engine::Size size = content->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);
    if (engine::Label* text = brownLabel(getStringWithKey("CONGRATULATIONS"), kTitleFont, kTextSize, size.width - 100)) {
        text->setPosition(centre + Vec2(0, -120));
        content->addChild(text);
    }
    if (engine::Label* text = brownLabel(getStringWithKey("REWARD_2"), kNumberFont, kTextSize, size.width - 100)) {
        text->setPosition(centre + Vec2(0, -170));
        content->addChild(text);
    }
    if (engine::Sprite* gem = engine::Sprite::create("icn_diamond.png")) {
        gem->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Same height as the reward text, so the gem sits on its line.
        gem->setPosition(centre + Vec2(gemOffset(), -170));
        content->addChild(gem);
    }
    // Glow, badge and number share one spot and are added in this order, so the badge covers the
    // glow and the number stays readable on top.
    if (engine::Sprite* glow = engine::Sprite::create("login_gift_fx.png")) {
        glow->setAnchorPoint(Vec2(0.5f, 0.5f));
        glow->setPosition(centre + Vec2(0, 100));
        // A full turn ends at the angle it began with, so the repeat shows no jump; 360 degrees in
        // 4 seconds is 90 a second.
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(kGlowTurnSeconds, 360)));
        content->addChild(glow);
    }
    if (engine::Sprite* badge = engine::Sprite::create("icn_level.png")) {
        badge->setAnchorPoint(Vec2(0.5f, 0.5f));
        badge->setPosition(centre + Vec2(0, 100));
        content->addChild(badge);
    }
    if (engine::Label* number = engine::Label::create(std::to_string(level), kNumberFont, kLevelSize)) {
        number->setColor(CustomUtilities::getBrownColor());
        number->setAnchorPoint(Vec2(0.5f, 0.5f));
        number->setPosition(centre + Vec2(0, 100));
        content->addChild(number);
    }
}

void LevelUpLayer::onEnter() {
    BaseCommonBoardLayer::onEnter();
    leaving_ = false;
}

void LevelUpLayer::onCloseClicked(engine::Ref*) {
    if (leaving_) return;
    leaving_ = true;
    engine::Director::getInstance()->popScene();
}

// Back handling is left to the base: leaving_ is neither tested nor set here.
void LevelUpLayer::backDidClicked(engine::Ref* sender) { BaseCommonBoardLayer::backDidClicked(sender); }
