#include "social/FriendDetailLayer.h"

#include "core/CustomUtilities.h"
#include "core/Localization.h"
#include "core/ScreenNavigator.h"
#include "engine/pictures/Sprite.h"
#include "engine/text/Label.h"
#include "social/RankingLabel.h"
#include "social/RankingRules.h"

using namespace engine;

namespace {

constexpr float kCaptionSize = 45;
constexpr float kRecordSize = 65;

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
    // Without a content layer the card still opens, with its title and back button only.
    if (!content) return;
    const Size area = content->getContentSize();
    const Color3B brown = CustomUtilities::getBrownColor();
    const TextHAlignment left = TextHAlignment::Left;
    const TextHAlignment centred = TextHAlignment::Center;
    const TextVAlignment middle = TextVAlignment::Center;

    Label* levelCaption = RankingLabel::add(content, getStringWithKey("LEVEL_COLON"), RankingLabel::kCaptionFont,
                                            kCaptionSize, Size(300, 0), left, middle, brown);
    const Size captionSize = levelCaption->getContentSize();
    // Positions are centres, so half the caption's size is added to keep its left edge at 50 and
    // its top 10 below the area's. In an area 800 high, a caption 50 high is centred at 765 and
    // ends at 740.
    levelCaption->setPosition(captionSize.width / 2 + 50, area.height - captionSize.height / 2 - 10);
    const float captionBottom = levelCaption->getPositionY() - captionSize.height / 2;

    // Starts at the caption's bottom so that the record plate moves up when the level plate's
    // picture cannot be loaded.
    float recordTop = captionBottom;
    if (Sprite* levelPlate = Sprite::create("table_shoparea02.png")) {
        const Size plate = levelPlate->getContentSize();
        levelPlate->setPosition(area.width / 2, captionBottom - plate.height / 2);
        content->addChild(levelPlate);
        Label* level = RankingLabel::add(levelPlate, levelText ? levelText : "", RankingLabel::kNumberFont,
                                         kCaptionSize, Size(300, 0), centred, middle, brown);
        level->setPosition(plate.width / 2, plate.height / 2);
        recordTop = levelPlate->getPositionY() - plate.height / 2;
    }

    Sprite* recordPlate = Sprite::create("table_shoparea01.png");
    if (!recordPlate) return;
    const Size plate = recordPlate->getContentSize();
    recordPlate->setAnchorPoint(Vec2(0.5f, 0.5f));
    // Leaves a gap of 20 under the item above: with recordTop at 640 and a plate 200 high, the
    // centre is 520 and the top edge 620.
    recordPlate->setPosition(area.width / 2, recordTop - plate.height / 2 - 20);
    content->addChild(recordPlate);
    Label* recordCaption =
        RankingLabel::add(recordPlate, getStringWithKey("HIGHEST_RECORD_COLON"), RankingLabel::kCaptionFont,
                          kCaptionSize, Size(600, 0), centred, middle, brown);
    recordCaption->setPosition(plate.width / 2, plate.height / 2 + 40);
    // The level is shown as the text it came in, but the score is first read as a number and then
    // formatted by scoreText().
    Label* record = RankingLabel::add(recordPlate, RankingRules::scoreText(RankingRules::leadingNumber(highScoreText)),
                                      RankingLabel::kNumberFont, kRecordSize, Size(plate.width, 0), centred, middle,
                                      CustomUtilities::getOrangeColor());
    record->setPosition(plate.width / 2, plate.height / 2 - 30);
}

void FriendDetailLayer::backDidClicked(Ref* sender) {
    BaseCommonBoardLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveFriendDetail(pushFrom_);
}
