#include "social/FriendDetailLayer.h"

#include "core/CustomUtilities.h"
#include "core/Localization.h"
#include "engine/pictures/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "social/GetFriendLayer.h"
#include "social/RankingRules.h"
#include "social/WorldRankListLayer.h"

using namespace engine;

namespace {

constexpr const char* kCaptionFont = "DOVarav_o.ttf";
constexpr const char* kNumberFont = "FZCuYuan-M03T.ttf";
constexpr float kCaptionSize = 45;
constexpr float kRecordSize = 65;

Label* addLabel(Node* parent, const std::string& text, const char* font, float size, float boxWidth,
                TextHAlignment alignment, const Color3B& colour) {
    Label* label = Label::create(text, font, size, Size(boxWidth, 0), alignment, TextVAlignment::Center);
    label->setColor(colour);
    parent->addChild(label);
    return label;
}

}  // namespace

FriendDetailLayer* FriendDetailLayer::create(const char* name, const char* levelText, const char* highScoreText,
                                             FriendDetailLayerPushFromLayer pushFrom) {
    return createAutoreleased<FriendDetailLayer>(name, levelText, highScoreText, pushFrom);
}

bool FriendDetailLayer::init(const char* name, const char* levelText, const char* highScoreText,
                             FriendDetailLayerPushFromLayer pushFrom) {
    if (!BaseCommonBoardLayer::init()) return false;
    pushFrom_ = pushFrom;
    setBackButtonText(getStringWithKey("BACK"));
    setTitleText(name ? name : "");
    addContent(levelText, highScoreText);
    return true;
}

void FriendDetailLayer::addContent(const char* levelText, const char* highScoreText) {
    Layer* content = getContentLayer();
    if (!content) return;
    const Size area = content->getContentSize();
    const Color3B brown = CustomUtilities::getBrownColor();

    Label* levelCaption =
        addLabel(content, getStringWithKey("LEVEL_COLON"), kCaptionFont, kCaptionSize, 300, TextHAlignment::Left, brown);
    const Size captionSize = levelCaption->getContentSize();
    levelCaption->setPosition(captionSize.width / 2 + 50, area.height - captionSize.height / 2 - 10);
    const float captionBottom = levelCaption->getPositionY() - captionSize.height / 2;

    float recordTop = captionBottom;
    if (Sprite* levelPlate = Sprite::create("table_shoparea02.png")) {
        const Size plate = levelPlate->getContentSize();
        levelPlate->setPosition(area.width / 2, captionBottom - plate.height / 2);
        content->addChild(levelPlate);
        Label* level = addLabel(levelPlate, levelText ? levelText : "", kNumberFont, kCaptionSize, 300,
                                TextHAlignment::Center, brown);
        level->setPosition(plate.width / 2, plate.height / 2);
        recordTop = levelPlate->getPositionY() - plate.height / 2;
    }

    Sprite* recordPlate = Sprite::create("table_shoparea01.png");
    if (!recordPlate) return;
    const Size plate = recordPlate->getContentSize();
    recordPlate->setAnchorPoint(Vec2(0.5f, 0.5f));
    recordPlate->setPosition(area.width / 2, recordTop - plate.height / 2 - 20);
    content->addChild(recordPlate);
    Label* recordCaption = addLabel(recordPlate, getStringWithKey("HIGHEST_RECORD_COLON"), kCaptionFont, kCaptionSize,
                                    600, TextHAlignment::Center, brown);
    recordCaption->setPosition(plate.width / 2, plate.height / 2 + 40);
    Label* record = addLabel(recordPlate, RankingRules::scoreText(RankingRules::leadingNumber(highScoreText)),
                             kNumberFont, kRecordSize, plate.width, TextHAlignment::Center,
                             CustomUtilities::getOrangeColor());
    record->setPosition(plate.width / 2, plate.height / 2 - 30);
}

void FriendDetailLayer::backDidClicked(Ref* sender) {
    BaseCommonBoardLayer::backDidClicked(sender);
    Node* ranking = nullptr;
    if (pushFrom_ == kFriendDetailFromWorldRanking) {
        ranking = WorldRankListLayer::create(true, true);
    } else {
        ranking = GetFriendLayer::create(true, true);
    }
    if (!ranking) return;
    Scene* scene = Scene::create();
    scene->addChild(ranking);
    Director::getInstance()->replaceScene(scene);
}
