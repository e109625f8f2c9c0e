#include "shop/BuyItemLayer.h"

#include <cstdio>
#include <string>

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Fonts.h"
#include "core/GameAnalytics.h"
#include "core/HorizontalButtonsAlert.h"
#include "core/LMLoadingIndicator.h"
#include "core/Localization.h"
#include "core/LowPriorityMenu.h"
#include "core/LumoraAnimation.h"
#include "core/RankingBar.h"
#include "core/ScreenNavigator.h"
#include "core/SoundMenuItemSprite.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "game/TutorialLayer.h"
#include "server/JSONManager.h"
#include "shop/ItemGuideProgress.h"
#include "shop/ItemGuideScript.h"
#include "shop/ItemSelectionRules.h"

using namespace engine;

namespace {

constexpr const char* kRowPicture = "table_rankingcurrent.png";
constexpr const char* kSeparatorPicture = "line_ranking.png";
constexpr const char* kBuyPicture = "btn_11.png";
constexpr const char* kBadgePicture = "icn_number.png";
constexpr const char* kCoinPicture = "icn_itemcredit.png";
constexpr const char* kGemPicture = "icn_itemgem.png";
constexpr const char* kHeartPicture = "heart01.png";
constexpr const char* kFingerPicture = "htp_finger01.png";
constexpr const char* kCaptionFont = Fonts::kCaption;
constexpr const char* kNumberFont = Fonts::kNumber;
constexpr int kBurstFrames = 15;
constexpr float kBurstFrameDelay = 0.03f;
// The list's height on an ordinary screen. A tall one adds kTallScreenExtra, 475 + 110 = 585,
// which is also kTallTouchAreaHeight; the three have to change together or the touch area no
// longer fits the visible list.
constexpr float kListHeight = 475;
constexpr float kTallScreenExtra = 110;
constexpr float kTouchAreaWidth = 526;
constexpr float kTallTouchAreaHeight = 585;
constexpr float kRowGap = 40;
constexpr float kIconScale = 0.7f;
constexpr float kCurrencyScale = 0.3f;
constexpr Color3B kGreyedOut{180, 180, 180};
constexpr Color3B kChosenTint{255, 255, 100};
// The tag by which the choice box's BUY is recognised when a press comes back.
constexpr int kBuyButtonTag = 101;
constexpr float kHandOverDelay = 0.1f;

float tallScreenExtra() { return CustomUtilities::isIphone5() ? kTallScreenExtra : 0; }

// Makes a sprite just to measure it. A missing picture gives an empty Size instead of a null to
// test for.
Size pictureSize(const char* name) {
    Sprite* sprite = Sprite::create(name);
    return sprite ? sprite->getContentSize() : Size();
}

// The name has a fixed 0 before the id, so "3" gives "icn_item03.png". This suits the ids 1 to 9
// that the list accepts.
std::string itemPicture(const std::string& id) { return "icn_item0" + id + ".png"; }

std::string idText(int itemId) { return std::to_string(itemId); }

// Gives "" for a null answer or a missing text, so the status test and the boxes need no null
// checks of their own.
const char* textOf(Dictionary* answer, const char* key) {
    auto* text = answer ? answer->objectForKeyAs<String>(key) : nullptr;
    return text ? text->getString().c_str() : "";
}

// An ease-out Bezier flight to `end`, run together with a scaling, as both flights fly.
FiniteTimeAction* flight(float duration, const BezierConfig& path, float scale) {
    return Spawn::create({EaseOut::create(BezierTo::create(duration, path), 0.35f), ScaleTo::create(duration, scale)});
}

}  // namespace

BuyItemLayer* BuyItemLayer::create(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from) {
    return createAutoreleased<BuyItemLayer>(animateIn, animateCoinBar, from);
}

// The row menu, the list and the guide hold this layer as their delegate and may outlive it if
// something else retains them, so the links are cut first. The row menu is found through
// tableScrollView_, so this has to happen before the releases.
BuyItemLayer::~BuyItemLayer() {
    if (LowPriorityMenu* menu = dynamic_cast<LowPriorityMenu*>(getRowMenu())) menu->setDelegate(nullptr);
    if (tableScrollView_) tableScrollView_->setDelegate(nullptr);
    if (TutorialLayer* guide = getGuide()) guide->setDelegate(nullptr);
    safeRelease(tableScrollView_);
    safeRelease(tableArray_);
    safeRelease(numberBadgeDict_);
    safeRelease(useButtonDict_);
}

bool BuyItemLayer::init(bool animateIn, bool animateCoinBar, BuyItemLayerPushFromLayer from) {
    if (!BaseStatusLayer::init(animateIn, animateCoinBar)) return false;
    HttpClient::getInstance()->dropAllButNewestWaiting();
    pushFromLayer_ = from;
    setScreenKind(kScreenKind);
    addStarAnimationCache();
    UserInfo* profile = UserInfo::sharedInfo();
    for (int i = 0; i < kConsumableGoodsCount; ++i) profile->setItemEnable(false, static_cast<ConsumableGoodsTag>(i));
    setBackButtonText(getStringWithKey("BACK"));
    setPlayButtonText(getStringWithKey("PLAY"));
    setPlayButtonEnabled(false);
    picks_.reset();
    addListView();
    tableArray_ = Array::create();
    tableArray_->retain();
    numberBadgeDict_ = Dictionary::create();
    numberBadgeDict_->retain();
    useButtonDict_ = Dictionary::create();
    useButtonDict_->retain();
    addListIndicator();
    getCGDLISTWithInfo(profile->getUserID());
    return true;
}

// --- building ---

void BuyItemLayer::addListView() {
    const float width = pictureSize(kRowPicture).width;
    const float extra = tallScreenExtra();
    tableScrollView_ = ScrollView::create(Size(width, kListHeight + extra));
    tableScrollView_->retain();
    tableScrollView_->setBounceable(true);
    if (Node* box = getContentBox()) {
        const Size& boxSize = box->getContentSize();
        // The extra height is given to the bottom. With an extra of 0 the view starts 587.5 below
        // the box's top and is 475 high; with 110 it starts 697.5 below and is 585 high. Both end
        // 112.5 below the top.
        tableScrollView_->setPosition((boxSize.width - width) / 2,
                                      boxSize.height - (kListHeight + extra) / 2 - 350 - extra / 2);
    }
}

void BuyItemLayer::addListIndicator() {
    Node* box = getContentBox();
    LMLoadingIndicator* indicator = box ? LMLoadingIndicator::create() : nullptr;
    if (!indicator) {
        log("BuyItemLayer: the list shows no busy indicator");
        return;
    }
    indicator->setPosition(0, 0);
    // A screen without an indicator is allowed; the start and stop methods then do nothing.
    box->addChild(indicator, kGuideZOrder, kTagListIndicator);
    indicator->centerIndicator();
}

LMLoadingIndicator* BuyItemLayer::getListIndicator() const {
    Node* box = getContentBox();
    return box ? dynamic_cast<LMLoadingIndicator*>(box->getChildByTag(kTagListIndicator)) : nullptr;
}

void BuyItemLayer::startListIndicator() {
    if (LMLoadingIndicator* indicator = getListIndicator()) indicator->startAnimating();
}

void BuyItemLayer::stopListIndicator() {
    if (LMLoadingIndicator* indicator = getListIndicator()) indicator->stopAnimating();
}

// The animation is stored under a name shared by all visits, so the frames are loaded once.
// addBurst calls this again, which rebuilds the animation if the cache has lost it in the
// meantime.
void BuyItemLayer::addStarAnimationCache() {
    AnimationCache* cache = AnimationCache::getInstance();
    if (cache->animationByName(kBurstAnimation)) return;
    Animation* animation = Animation::create();
    for (int i = 0; i < kBurstFrames; ++i) {
        char name[32];
        // Two digits with a leading zero: the 15 frames run from fx_bomb_00.png to fx_bomb_14.png.
        // At 0.03 seconds each, one burst lasts 0.45 seconds.
        std::snprintf(name, sizeof name, "fx_bomb_%02d.png", i);
        animation->addSpriteFrameWithFileName(name);
    }
    animation->setDelayPerUnit(kBurstFrameDelay);
    cache->addAnimation(animation, kBurstAnimation);
}

// --- accessors ---

int BuyItemLayer::getTempItemCount(ConsumableGoodsTag tag) const { return picks_.spare(tag); }

void BuyItemLayer::setTempItemCount(int count, ConsumableGoodsTag tag) { picks_.setSpare(tag, count); }

Node* BuyItemLayer::getListContainer() const { return tableScrollView_ ? tableScrollView_->getContainer() : nullptr; }

// Looked up on each call and not kept, because updateTable puts in a new container with a new
// menu. Null until the first list has been built.
Menu* BuyItemLayer::getRowMenu() const {
    Node* container = getListContainer();
    return container ? dynamic_cast<Menu*>(container->getChildByTag(kTagRowMenu)) : nullptr;
}

// Keyed by the item id as text, which is one more than the item's tag: tag 0 is found under "1".
Node* BuyItemLayer::getUseButton(int itemId) const {
    return useButtonDict_ ? useButtonDict_->objectForKeyAs<Node>(idText(itemId)) : nullptr;
}

Node* BuyItemLayer::getNumberBadge(int itemId) const {
    return numberBadgeDict_ ? numberBadgeDict_->objectForKeyAs<Node>(idText(itemId)) : nullptr;
}

Node* BuyItemLayer::iconPicture(int itemId) const {
    Node* icon = getUseButton(itemId);
    return icon ? icon->getChildByTag(kTagItemPicture) : nullptr;
}

TutorialLayer* BuyItemLayer::getGuide() const { return dynamic_cast<TutorialLayer*>(getChildByTag(kTagGuide)); }

MenuItem* BuyItemLayer::getPlayButton() const {
    Node* menu = getChildByTag(kTagButtonMenu);
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(kTagPlayButton)) : nullptr;
}

MenuItem* BuyItemLayer::getBackButton() const {
    Node* menu = getChildByTag(kTagButtonMenu);
    return menu ? dynamic_cast<MenuItem*>(menu->getChildByTag(kTagBackButton)) : nullptr;
}

Vec2 BuyItemLayer::playButtonPosition() const {
    MenuItem* play = getPlayButton();
    return play ? play->getPosition() : Vec2();
}

// --- touch ---

void BuyItemLayer::setPlayButtonEnabled(bool enabled) {
    MenuItem* play = getPlayButton();
    if (!play) return;
    play->setEnabled(enabled);
    play->setColor(enabled ? Color3B::white() : kGreyedOut);
}

// Scrolling and the row buttons are two touch receivers and are switched as a pair. Before the
// first list there is no row menu, and the call does nothing.
void BuyItemLayer::setListTouchEnabled(bool enabled) {
    Menu* rows = getRowMenu();
    if (!rows) return;
    tableScrollView_->setTouchEnabled(enabled);
    rows->setTouchEnabled(enabled);
}

// The first-play guide decides alone what is touchable while it runs. Before it starts,
// and when the list gave it no row to show, the screen's buttons work as in any game, so a
// failed or refused step can be tried again.
bool BuyItemLayer::guideRuns() const { return UserInfo::sharedInfo()->getTutorialMode() && getGuide(); }

void BuyItemLayer::disableAllButtons() {
    BaseStatusLayer::disableAllButtons();
    setListTouchEnabled(false);
}

void BuyItemLayer::enableAllButtons() {
    // While the guide runs, a closing box or an answer must not open the whole screen; the guide's
    // steps turn on what they need themselves. disableAllButtons has no such test, since the guide
    // uses it too.
    if (guideRuns()) return;
    BaseStatusLayer::enableAllButtons();
    setListTouchEnabled(true);
}

// Tells whether a touch lies in the visible part of the list. The row menu is as tall as all rows
// together, so without this test rows scrolled out of sight could take touches meant for what is
// drawn there.
bool BuyItemLayer::lowPriorityMenuTouchBegan(Touch* touch) {
    Node* box = getContentBox();
    if (!touch || !box || !tableScrollView_) return false;
    const Vec2 at = convertToNodeSpace(touch->getLocation());
    const Vec2& view = tableScrollView_->getPosition();
    // The box is placed by its centre, so half its height is taken off to get its lower edge. A
    // box at y 480 and 900 high starts at 30, and a view at 200 inside it starts at 230 on this
    // layer.
    const float bottom = box->getPositionY() - box->getContentSize().height / 2;
    const float height = CustomUtilities::isIphone5() ? kTallTouchAreaHeight : kListHeight;
    return Rect(view.x, view.y + bottom, kTouchAreaWidth, height).containsPoint(at);
}

void BuyItemLayer::scrollViewDidScroll(ScrollView*) {}
void BuyItemLayer::scrollViewDidZoom(ScrollView*) {}

// --- the stage ---

void BuyItemLayer::onEnter() {
    // Opens the timed event that onExit ends under the same name; the two must stay a pair.
    GameAnalytics::logTimedEvent(kTimedEvent, GameAnalytics::sectionParams("Time_Spent"));
    BaseStatusLayer::onEnter();
}

void BuyItemLayer::onExit() {
    GameAnalytics::endTimedEvent(kTimedEvent);
    BaseStatusLayer::onExit();
}

void BuyItemLayer::backDidClicked(Ref* sender) {
    BaseStatusLayer::backDidClicked(sender);
    ScreenNavigator::shared().leaveItemSelection(pushFromLayer_);
}

// --- requests ---

void BuyItemLayer::sendRequest(JSONManager* request) {
    request->setDelegate(this);
    getPendingTransfers().add(request);
}

void BuyItemLayer::getCGDLISTWithInfo(const char* userId) {
    startListIndicator();
    JSONManager* request = JSONManager::create();
    sendRequest(request);
    request->getCGDLISTWithInfo(userId);
}

// Takes the owned count and both balances as they will be after the purchase. The buttons stay off
// until the answer, which also keeps buyingRowIndex_ pointing at the row being bought.
void BuyItemLayer::buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity,
                                              const char* gem, const char* gold) {
    disableAllButtons();
    startListIndicator();
    JSONManager* request = JSONManager::create();
    sendRequest(request);
    request->buyConsumableGoodsWithInfo(userId, cgdId, cgdQuantity, gem, gold);
}

void BuyItemLayer::playGameWithInfo(const char* userId, const char* heart, const char* cgdList) {
    disableAllButtons();
    startListIndicator();
    JSONManager* request = JSONManager::create();
    sendRequest(request);
    request->playGameWithInfo(userId, heart, cgdList);
}

// --- the list ---

void BuyItemLayer::jsonManagerDidParseGetCGDListWithArray(Array* records, JSONManager*, String* message) {
    setPlayButtonEnabled(true);
    stopListIndicator();
    if (message) {
        auto* status = records ? records->objectAtIndexAs<Integer>(0) : nullptr;
        showRefusal(message->getString().c_str(), std::to_string(status ? status->intValue() : 0).c_str());
        return;
    }
    keepRecords(records);
    updateTable();
    const bool hasGuideItemRow = getUseButton(kGuideItemId) != nullptr;
    switch (ItemGuideProgress::startsGuide(UserInfo::sharedInfo()->getTutorialMode(), hasGuideItemRow)) {
        case ItemGuideProgress::Start::NotTutorial:
            return;
        case ItemGuideProgress::Start::NoGuideRow:
            // Without the free item's row the guide has nothing to point at: it is left out
            // and the screen works as in any game.
            log("BuyItemLayer: the item list holds no item %d at its place, the guide is left out", kGuideItemId);
            return;
        case ItemGuideProgress::Start::Start:
            break;
    }
    disableAllButtons();
    runAction(Sequence::create(
        {DelayTime::create(kGuideStartDelay), CallFunc::create(this, &BuyItemLayer::onTutorialMode)}));
}

void BuyItemLayer::keepRecords(Array* records) {
    if (!records) return;
    const bool tutorial = UserInfo::sharedInfo()->getTutorialMode();
    for (std::size_t i = 0; i < records->count(); ++i) {
        auto* record = records->objectAtIndexAs<Dictionary>(i);
        switch (ItemSelectionRules::recordShown(record, i, tutorial, kGuideRecordIndex)) {
            case ItemSelectionRules::RecordShown::Hidden:
                break;
            case ItemSelectionRules::RecordShown::Dropped:
                log("BuyItemLayer: item record %zu has no item id 1 to 9 and is left out", i);
                break;
            case ItemSelectionRules::RecordShown::Shown:
                tableArray_->addObject(record);
                break;
        }
    }
}

// Builds a new container for all rows and puts it in the scroll view in place of the old one.
void BuyItemLayer::updateTable() {
    Node* box = getContentBox();
    if (!box || !tableScrollView_) return;
    // The entries point at the old container's icons and badges, so they are dropped before new
    // ones are stored.
    numberBadgeDict_->removeAllObjects();
    useButtonDict_->removeAllObjects();
    const Size row = pictureSize(kRowPicture);
    const float pitch = row.height + kRowGap;
    const int rows = static_cast<int>(std::min<std::size_t>(tableArray_->count(), kMaxRows));
    Layer* container = Layer::create();
    // Three spare row heights are left below the last row. With a row picture 120 high the pitch
    // is 160, so 9 rows give a container of 12 * 160 = 1920.
    container->setContentSize(Size(row.width, pitch * static_cast<float>(rows + 3)));
    container->setAnchorPoint(Vec2(0, 0));
    SpriteBatchNode* separators = SpriteBatchNode::create(kSeparatorPicture);
    if (separators) {
        separators->setPosition(0, 0);
        container->addChild(separators);
    }
    LowPriorityMenu* rowMenu = LowPriorityMenu::create();
    rowMenu->setDelegate(this);
    rowMenu->setContentSize(container->getContentSize());
    rowMenu->setPosition(0, 0);
    container->addChild(rowMenu, 0, kTagRowMenu);
    for (int i = 0; i < rows; ++i)
        addRow(container, rowMenu, separators, i, tableArray_->objectAtIndexAs<Dictionary>(i));

    const float height = container->getContentSize().height;
    tableScrollView_->setContainer(container);
    tableScrollView_->setContentSize(container->getContentSize());
    tableScrollView_->setTouchEnabled(true);
    tableScrollView_->setDelegate(this);
    tableScrollView_->setDirection(ScrollView::Direction::Vertical);
    // The scroll view joins the box once; a later rebuild changes its container alone.
    if (!tableScrollView_->getParent()) box->addChild(tableScrollView_);
    // Rows are laid out from the container's top, while offset 0 shows its bottom. A view 475 high
    // over a container of 1920 gets -1445, which brings row 0 into sight.
    tableScrollView_->setContentOffset(Vec2(0, tableScrollView_->getViewSize().height - height), false);
    tableScrollView_->updateInset();
}

void BuyItemLayer::addRow(Node* container, Menu* rowMenu, Node* separators, int row, Dictionary* record) {
    ConsumableGoodsTag tag{};
    if (!ItemSelectionRules::itemTagOf(record, tag)) return;
    const std::string id = record->objectForKeyAs<String>("cgdid")->getString();
    const float width = container->getContentSize().width;
    const float pitch = pictureSize(kRowPicture).height + kRowGap;
    const float top = container->getContentSize().height - static_cast<float>(row) * pitch;

    if (auto* batch = dynamic_cast<SpriteBatchNode*>(separators)) {
        Sprite* line = Sprite::createWithTexture(batch->getTexture());
        line->setPosition(width / 2, top - pitch - line->getContentSize().height / 2);
        batch->addChild(line, row);
    }

    MenuItem* buy =
        CustomMenuItemSprite::create(Sprite::create(kBuyPicture), nullptr, this, &BuyItemLayer::onBuyItemClick);
    if (buy) {
        const Size& size = buy->getContentSize();
        buy->setPosition(width - size.width / 2 - 15, top - pitch / 2);
        LumoraAnimation::pombleAnimationWithObject(buy);
        Label* caption = Label::create(getStringWithKey("BUY"), kCaptionFont, 27);
        caption->setColor(Color3B::white());
        caption->setPosition(size.width / 2, size.height / 2);
        buy->addChild(caption);
    }

    Label* title = Label::create(getStringWithKey(("CGD_TITLE_" + id).c_str()), kCaptionFont, 32, Size(390, 0),
                                 TextHAlignment::Left, TextVAlignment::Top);
    title->setColor(CustomUtilities::getBrownColor());
    title->setPosition(title->getContentSize().width / 2 + 130, top - title->getContentSize().height / 2 - 10);
    container->addChild(title);
    Label* description = Label::create(getStringWithKey(("CGD_DESCRIPTION_" + id).c_str()), kCaptionFont, 25,
                                       Size(260, 200), TextHAlignment::Left, TextVAlignment::Top);
    description->setColor(CustomUtilities::getGrayColor());
    description->setPosition(description->getContentSize().width / 2 + 130, top - 150);
    container->addChild(description);

    MenuItem* rowArea = MenuItem::create(this, &BuyItemLayer::onUseItemClick);
    rowArea->setContentSize(Size(width, pitch));
    rowArea->setPosition(width / 2, top - pitch / 2);

    const int quantity = ItemSelectionRules::quantityOf(record);
    UserInfo::sharedInfo()->setItemCount(quantity, tag);
    picks_.setSpare(tag, quantity);
    Sprite* picture = Sprite::create(itemPicture(id));
    if (picture) {
        picture->setScale(kIconScale);
        picture->setTag(kTagItemPicture);
    }
    MenuItem* icon = SoundMenuItemSprite::create(picture, nullptr, this, &BuyItemLayer::onUseItemClick);
    if (icon) {
        const Size& size = picture->getContentSize();
        icon->setContentSize(Size(size.width * kIconScale, size.height * kIconScale));
        icon->setPosition(65, top - pitch / 2 + 10);
        useButtonDict_->setObject(icon, id);
        if (quantity > 0) LumoraAnimation::cgdAnimationWithObject(icon);
        if (Sprite* badge = Sprite::create(kBadgePicture)) {
            const Size& iconSize = icon->getContentSize();
            const Size& badgeSize = badge->getContentSize();
            badge->setPosition(iconSize.width - badgeSize.width / 2 + 5, iconSize.height - badgeSize.height / 2 + 8);
            icon->addChild(badge);
            numberBadgeDict_->setObject(badge, id);
            Label* count = Label::create(std::to_string(quantity), kNumberFont, 32,
                                         Size(badgeSize.width + 20, badgeSize.height), TextHAlignment::Center,
                                         TextVAlignment::Center);
            count->setColor(Color3B::white());
            count->setPosition(badgeSize.width / 2, badgeSize.height / 2);
            badge->addChild(count, 0, kTagCountLabel);
        }
    }

    const ItemSelectionRules::Price price = ItemSelectionRules::priceOf(record);
    if (Sprite* currency = Sprite::create(price.inCoins ? kCoinPicture : kGemPicture)) {
        const Size& size = currency->getContentSize();
        currency->setScale(kCurrencyScale);
        currency->setAnchorPoint(Vec2(0, 0));
        currency->setPosition(width - size.width / 2 - 70, top - size.height / 2 - 83);
        container->addChild(currency);
    }
    Label* priceLabel = Label::create(ItemSelectionRules::priceText(price.amount), kNumberFont, 25, Size(150, 0),
                                      TextHAlignment::Left, TextVAlignment::Center);
    priceLabel->setColor(CustomUtilities::getBrownColor());
    priceLabel->setPosition(width - priceLabel->getContentSize().width / 2 + 50,
                            top - priceLabel->getContentSize().height / 2 - 130);
    container->addChild(priceLabel);

    if (buy) rowMenu->addChild(buy, 0, row);
    rowMenu->addChild(rowArea, 0, tag + 1);
    if (icon) rowMenu->addChild(icon, 0, tag + 1);
}

// Shows what is left to choose, not what is owned: with 3 owned and 1 chosen the badge reads 2.
void BuyItemLayer::showCount(int itemId) {
    Node* badge = getNumberBadge(itemId);
    auto* count = badge ? dynamic_cast<Label*>(badge->getChildByTag(kTagCountLabel)) : nullptr;
    if (count) count->setString(std::to_string(getTempItemCount(static_cast<ConsumableGoodsTag>(itemId - 1))));
}

void BuyItemLayer::startCountBreathing(int itemId) {
    Node* icon = getUseButton(itemId);
    if (!icon) return;
    // A running animation is stopped before a new one starts, so that two do not pull at the
    // icon's scale together.
    icon->stopAllActions();
    if (Node* picture = iconPicture(itemId)) picture->setScale(kIconScale);
    LumoraAnimation::cgdAnimationWithObject(icon);
}

// One more unit owned, and one more to choose from; a chosen item keeps its chosen look.
void BuyItemLayer::ownOneMore(int itemId) {
    const auto tag = static_cast<ConsumableGoodsTag>(itemId - 1);
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setItemCount(profile->getItemCount(tag) + 1, tag);
    const bool breathes = picks_.ownOneMore(tag, profile->getItemEnable()[tag]);
    showCount(itemId);
    if (breathes) startCountBreathing(itemId);
}

// --- buying ---

void BuyItemLayer::onBuyItemClick(Ref* sender) {
    auto* button = dynamic_cast<Node*>(sender);
    if (!button) return;
    LumoraAnimation::pombleAnimationWithObject(button);
    buyingRowIndex_ = button->getTag();
    if (guideRuns()) {
        TutorialLayer* guide = getGuide();
        switch (guideProgress_.onBuy(guide->getStage(), buyingRowIndex_)) {
            case ItemGuideScript::Buy::IgnoreOtherRow:
                log("Index not 0 and return");
                return;
            case ItemGuideScript::Buy::GiveFreeItem:
                ownOneMore(kGuideItemId);
                TutorialLayerDidClickConfirmBtn();
                return;
            case ItemGuideScript::Buy::ShowChooseAgain:
                guide->setStage(1);
                TutorialLayerDidClickConfirmBtn();
                return;
            case ItemGuideScript::Buy::Ignore:
                return;
            case ItemGuideScript::Buy::Ordinary:
                break;
        }
    }
    auto* record = tableArray_->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(buyingRowIndex_));
    ConsumableGoodsTag tag{};
    if (!ItemSelectionRules::itemTagOf(record, tag)) return;
    UserInfo* profile = UserInfo::sharedInfo();
    const ItemSelectionRules::PurchaseAsk ask =
        ItemSelectionRules::purchaseAsk(record, profile->getCredit(), profile->getDiamond(), profile->getItemCount(tag));
    switch (ask.outcome) {
        case ItemSelectionRules::PurchaseAsk::Outcome::NoCoins:
            showChoiceBox(kTagNoCoinBox, "COINS", "ALERT_NO_COIN");
            return;
        case ItemSelectionRules::PurchaseAsk::Outcome::NoGems:
            showChoiceBox(kTagNoGemBox, "GEMS", "ALERT_NO_GEM");
            return;
        case ItemSelectionRules::PurchaseAsk::Outcome::Ok:
            break;
    }
    buyConsumableGoodsWithInfo(profile->getUserID(), ask.cgdId.c_str(), std::to_string(ask.quantity).c_str(),
                               std::to_string(ask.after.gem).c_str(), std::to_string(ask.after.gold).c_str());
}

void BuyItemLayer::jsonManagerDidParseBuyConsumableGoodsWithDict(Dictionary* answer, JSONManager*) {
    enableAllButtons();
    stopListIndicator();
    if (std::string(textOf(answer, "status")) != "1") {
        showRefusal(textOf(answer, "message"), textOf(answer, "status"));
        return;
    }
    auto* record = tableArray_->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(buyingRowIndex_));
    ConsumableGoodsTag tag{};
    if (!ItemSelectionRules::itemTagOf(record, tag)) return;
    UserInfo* profile = UserInfo::sharedInfo();
    const ItemSelectionRules::Price price = ItemSelectionRules::priceOf(record);
    const ItemSelectionRules::Totals after =
        ItemSelectionRules::debitAfterAccepted(price, profile->getCredit(), profile->getDiamond());
    if (price.inCoins) {
        profile->setCredit(after.gold);
        updateCreditShowAnimated();
    } else {
        profile->setDiamond(after.gem);
        updateDiamondShowAnimated();
    }
    ownOneMore(tag + 1);
}

// --- choosing ---

void BuyItemLayer::onUseItemClick(Ref* sender) {
    if (guideRuns()) {
        switch (guideProgress_.onChoose(getGuide()->getStage())) {
            case ItemGuideScript::Choose::Ignore:
                return;
            case ItemGuideScript::Choose::ChooseAndPointAtPlay:
                TutorialLayerDidClickConfirmBtn();
                break;
            case ItemGuideScript::Choose::Ordinary:
                break;
        }
    }
    auto* item = dynamic_cast<Node*>(sender);
    const int itemId = item ? item->getTag() : 0;
    Node* icon = getUseButton(itemId);
    if (!icon || itemId < 1 || itemId > kConsumableGoodsCount) return;
    const auto tag = static_cast<ConsumableGoodsTag>(itemId - 1);
    switch (picks_.onUseItem(tag, UserInfo::sharedInfo()->getItemEnable()[tag])) {
        case ItemPicks::Pick::GiveBack:
            giveItemBack(itemId, icon);
            break;
        case ItemPicks::Pick::Choose:
            chooseItem(itemId, icon);
            break;
        case ItemPicks::Pick::Nothing:
            return;
    }
    showCount(itemId);
}

void BuyItemLayer::giveItemBack(int itemId, Node* icon) {
    const auto tag = static_cast<ConsumableGoodsTag>(itemId - 1);
    UserInfo::sharedInfo()->setItemEnable(false, tag);
    LumoraAnimation::cgdAnimationWithObject(icon);
    if (Node* picture = iconPicture(itemId)) picture->setColor(Color3B::white());
}

void BuyItemLayer::chooseItem(int itemId, Node* icon) {
    const auto tag = static_cast<ConsumableGoodsTag>(itemId - 1);
    UserInfo::sharedInfo()->setItemEnable(true, tag);
    icon->stopAllActions();
    icon->setScale(1.0f);
    if (Node* picture = iconPicture(itemId)) {
        picture->setScale(kIconScale);
        picture->setColor(kChosenTint);
    }
    flyChosenItem(itemId, icon);
}

void BuyItemLayer::flyChosenItem(int itemId, Node* icon) {
    Node* box = getContentBox();
    Sprite* flying = box ? Sprite::create(itemPicture(idText(itemId))) : nullptr;
    if (!flying) return;
    const Size& boxSize = box->getContentSize();
    const float scrolled = tableScrollView_->getContentOffset().y;
    // The icon's position is relative to the scrolled container, while the flying picture is a
    // child of this layer. The scroll offset and the box's lower left corner are therefore added,
    // plus 40 each way.
    const Vec2 start = icon->getPosition() + Vec2(box->getPositionX() - boxSize.width / 2 + 40,
                                                  box->getPositionY() - boxSize.height / 2 + 40 + scrolled);
    const Vec2 play = playButtonPosition();
    flying->setScale(0.75f);
    flying->setPosition(start);
    addChild(flying, kFlightZOrder);
    const BezierConfig path{Vec2(start.x + 150, start.y - 10), Vec2(play.x, play.y + 10), play};
    flying->runAction(Sequence::create({flight(0.6f, path, 0.5f), FadeOut::create(0.3f)}));
    // The delay equals the flight's 0.6 seconds, so the stars burst as the picture reaches PLAY
    // and begins to fade.
    addBurst(0.6f, CallFunc::create(this, &BuyItemLayer::removeAnimationFrame));
}

// Waits, plays the stars at PLAY and then runs the given action. That action runs even when the
// animation is missing, which matters because the change to the game hangs on it.
void BuyItemLayer::addBurst(float delay, FiniteTimeAction* then) {
    addStarAnimationCache();
    Sprite* burst = Sprite::create();
    burst->setContentSize(Size(104, 104));
    burst->setAnchorPoint(Vec2(0.5f, 0.5f));
    burst->setPosition(playButtonPosition());
    addChild(burst, kFlightZOrder, kTagBurst);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay)};
    if (Animation* stars = AnimationCache::getInstance()->animationByName(kBurstAnimation))
        steps.push_back(Animate::create(stars));
    steps.push_back(then);
    burst->runAction(Sequence::create(steps));
}

void BuyItemLayer::removeAnimationFrame() { removeChildByTag(kTagBurst, true); }

// --- boxes ---

void BuyItemLayer::showBox(BaseAlertLayer* box, int tag) {
    if (!box) return;
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, kPopupZOrder, tag);
    disableAllButtons();
}

void BuyItemLayer::showRefusal(const char* text, const char* code) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(getStringWithKey("ALERT_CONNECTION"));
    box->setContentText(text);
    box->setErrorCode(code);
    // The tag -1 matches neither shop box, so openShopFor does nothing for it.
    showBox(box, -1);
}

void BuyItemLayer::showChoiceBox(int tag, const char* titleKey, const char* textKey) {
    Array* captions = Array::create();
    captions->addObject(String::create(getStringWithKey("NOT_NOW")));
    captions->addObject(String::create(getStringWithKey("BUY")));
    HorizontalButtonsAlert* box = HorizontalButtonsAlert::create(captions);
    if (!box) return;
    box->setTitleText(getStringWithKey(titleKey));
    box->setContentText(getStringWithKey(textKey));
    showBox(box, tag);
}

void BuyItemLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    stopListIndicator();
    // One failure box at a time: a second failing request adds no other on top.
    if (getChildByTag(kTagFailureBox)) return;
    showBox(CustomUtilities::noConnectionAlert(code), kTagFailureBox);
}

void BuyItemLayer::baseAlertLayerDidClickClose(BaseAlertLayer* box) {
    if (box) box->removeFromParent();
    enableAllButtons();
    // enableAllButtons does nothing while the guide runs, so its last step has to be opened
    // separately.
    enableGuidedStepAgain();
}

void BuyItemLayer::horizontalButtonsAlertDidClickButton(Node* button, BaseAlertLayer* box) {
    // Both tags are read before the box is removed, since the removal can destroy the box and its
    // buttons.
    const int buttonTag = button ? button->getTag() : -1;
    const int boxTag = box ? box->getTag() : -1;
    if (box) box->removeFromParent();
    enableAllButtons();
    if (buttonTag == kBuyButtonTag) openShopFor(boxTag);
}

void BuyItemLayer::openShopFor(int boxTag) {
    if (boxTag == kTagNoCoinBox) ScreenNavigator::shared().openCoinShop(kPushFromBuyItemLayer);
    if (boxTag == kTagNoGemBox) ScreenNavigator::shared().openGemShop(kPushFromBuyItemLayer);
}

// --- PLAY ---

void BuyItemLayer::nextDidClicked(Ref* sender) {
    BaseStatusLayer::nextDidClicked(sender);
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Play_Button"));
    UserInfo* profile = UserInfo::sharedInfo();
    const ItemSelectionRules::PlayAsk ask = ItemSelectionRules::playAsk(profile->getLife());
    if (ask.needsHearts) {
        ScreenNavigator::shared().openHeartShop(kBuyHeartPushFromBuyItemLayer);
        return;
    }
    const std::string items = picks_.playItemList(tableArray_, profile->getItemEnable());
    playGameWithInfo(profile->getUserID(), ask.heartText.c_str(), items.c_str());
}

void BuyItemLayer::jsonManagerDidParsePlayGameWithDict(Dictionary* answer, JSONManager*) {
    stopListIndicator();
    if (std::string(textOf(answer, "status")) != "1") {
        showRefusal(textOf(answer, "message"), textOf(answer, "status"));
        return;
    }
    UserInfo* profile = UserInfo::sharedInfo();
    profile->saveExtraTimeLife(0);
    // The server took the chosen units: the profile keeps the spare ones.
    for (int i = 0; i < kConsumableGoodsCount; ++i)
        profile->setItemCount(picks_.spare(i), static_cast<ConsumableGoodsTag>(i));
    spendHeart();
    updateCreditShowAnimated();
    updateDiamondShowAnimated();
    flyHeartToPlay();
    addBurst(0.8f, CallFunc::create(this, &BuyItemLayer::removeAnimationFrameAndPushToGame));
}

void BuyItemLayer::spendHeart() {
    UserInfo* profile = UserInfo::sharedInfo();
    profile->setLife(profile->getLife() - 1);
    // The refill countdown starts only when the player falls below the maximum and none is set.
    // Someone two above kMaxHearts is still above it after this game and starts none, and a
    // countdown already under way keeps its start time.
    if (profile->getLife() <= UserInfo::kMaxHearts - 1 && profile->isHeartBeginTimeNotSet()) {
        profile->setUpdateHeartBeginTime();
        schedule(&BaseStatusLayer::startAddHeartTimer, kHeartTickInterval);
    }
    if (RankingBar* bar = getRankingBar()) bar->decreaseHeart();
}

// Decoration only: without the bar or the picture it is skipped, and the burst still leads to the
// game. Its 0.8 second flight matches the burst's delay.
void BuyItemLayer::flyHeartToPlay() {
    Node* plate = getRankingBar() ? getRankingBar()->getChildByTag(1) : nullptr;
    Sprite* heart = plate ? Sprite::create(kHeartPicture) : nullptr;
    if (!heart) return;
    const Vec2 start = plate->getPosition() + Vec2(90, -40);
    const Vec2 play = playButtonPosition();
    heart->setPosition(start);
    addChild(heart, kFlightZOrder);
    const BezierConfig path{Vec2(start.x, start.y - 200), Vec2(play.x + 80, play.y + 150), play};
    heart->runAction(Sequence::create(
        {flight(0.8f, path, 1.5f), Spawn::create({FadeOut::create(0.3f), ScaleTo::create(0.3f, 2.5f)})}));
}

void BuyItemLayer::removeAnimationFrameAndPushToGame() {
    removeChildByTag(kTagBurst, true);
    runAction(Sequence::create({DelayTime::create(kHandOverDelay), CallFunc::create(this, &BuyItemLayer::pushToGame)}));
}

void BuyItemLayer::pushToGame() {
    UserInfo* profile = UserInfo::sharedInfo();
    if (profile->isBackgroundMusicPlaying()) AudioEngine::getInstance()->stopBackgroundMusic(true);
    ScreenNavigator::shared().startGame();
}

// --- the first-play guide ---

void BuyItemLayer::onTutorialMode() {
    Array* texts = Array::create();
    for (const char* key : {"TUT_MSG_5", "TUT_MSG_6", "TUT_MSG_7"})
        texts->addObject(String::create(getStringWithKey(key)));
    TutorialLayer* guide = TutorialLayer::create(texts);
    // guideRuns() is false without a guide, so enableAllButtons takes effect here and undoes the
    // lock set when the list arrived.
    if (!guide) {
        log("BuyItemLayer: the guide cannot be shown");
        enableAllButtons();
        return;
    }
    guide->setPosition(0, 0);
    guide->setDelegate(this);
    addChild(guide, kGuideZOrder, kTagGuide);
}

void BuyItemLayer::TutorialLayerDidClickConfirmBtn() {
    TutorialLayer* guide = getGuide();
    if (!guide) return;
    switch (guideProgress_.onNext(guide->getStage())) {
        case ItemGuideScript::Next::ShowNextText:
            guide->nextStage();
            break;
        case ItemGuideScript::Next::PointAtBuy:
            guide->hideBubble();
            disableAllButtons();
            setListTouchEnabled(true);
            pointFingerAtFirstBuy();
            break;
        case ItemGuideScript::Next::ShowChooseText:
            guide->showBubble();
            if (Node* container = getListContainer())
                if (Node* finger = container->getChildByTag(kTagFinger)) finger->setScale(0);
            guide->nextStage();
            disableAllButtons();
            break;
        case ItemGuideScript::Next::PointAtItem:
            guide->hideBubble();
            disableAllButtons();
            setListTouchEnabled(true);
            pointFingerAtGuideItem();
            break;
        case ItemGuideScript::Next::PointAtPlay:
            if (Node* container = getListContainer()) container->removeChildByTag(kTagFinger, true);
            pointFingerAtPlay();
            break;
    }
}

// Down 10 in 0.7 seconds, up 10 in 0.1 and a rest of 0.5. The two moves cancel out, so the finger
// does not drift however long it repeats.
Action* BuyItemLayer::bobbing() {
    return RepeatForever::create(Sequence::create(
        {MoveBy::create(0.7f, Vec2(0, -10)), MoveBy::create(0.1f, Vec2(0, 10)), DelayTime::create(0.5f)}));
}

void BuyItemLayer::pointFingerAtFirstBuy() {
    Menu* rows = getRowMenu();
    // Tag 0 is the first row's BUY, as the other tags in that row are item ids from 1 up.
    Node* buy = rows ? rows->getChildByTag(0) : nullptr;
    Sprite* finger = buy ? Sprite::create(kFingerPicture) : nullptr;
    if (!finger) return;
    finger->setAnchorPoint(Vec2(0, 0));
    finger->setPosition(rows->getPosition() + buy->getPosition() + Vec2(-10, -110));
    // Placed in the list's container so that the finger scrolls with its row.
    getListContainer()->addChild(finger, kFingerZOrder, kTagFinger);
    finger->runAction(bobbing());
}

void BuyItemLayer::pointFingerAtGuideItem() {
    Node* container = getListContainer();
    Node* finger = container ? container->getChildByTag(kTagFinger) : nullptr;
    Node* icon = getUseButton(kGuideItemId);
    if (!finger || !icon) return;
    // The old movement may have stopped halfway, so the finger is given its full size and a new
    // position before it moves again.
    finger->stopAllActions();
    finger->setScale(1.0f);
    finger->setPosition(getRowMenu()->getPosition() + icon->getPosition() + Vec2(10, -120));
    finger->runAction(bobbing());
}

void BuyItemLayer::pointFingerAtPlay() {
    Node* menu = getChildByTag(kTagButtonMenu);
    if (Sprite* finger = menu ? Sprite::create(kFingerPicture) : nullptr) {
        finger->setAnchorPoint(Vec2(0, 0));
        finger->setPosition(playButtonPosition() + menu->getPosition() + Vec2(0, -100));
        addChild(finger, kFingerZOrder, kTagFinger);
        finger->runAction(bobbing());
    }
    // Outside the picture test, so PLAY becomes touchable even if the finger cannot be shown.
    enableGuidedStepAgain();
}

// The guide's last step leaves PLAY alone touchable. A box closed after a refused or
// failed play-game request comes back to it, so the player can press PLAY again.
void BuyItemLayer::enableGuidedStepAgain() {
    TutorialLayer* guide = getGuide();
    if (!guideRuns() || !guideProgress_.waitsForPlay(guide->getStage())) return;
    if (auto* menu = dynamic_cast<Menu*>(getChildByTag(kTagButtonMenu))) menu->setTouchEnabled(true);
    if (MenuItem* back = getBackButton()) back->setEnabled(false);
}
