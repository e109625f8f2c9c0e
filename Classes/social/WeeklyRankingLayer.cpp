#include "social/WeeklyRankingLayer.h"

#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/GameAnalytics.h"
#include "core/Localization.h"
#include "core/LoginAnswerRule.h"
#include "core/LoginRefusalAlert.h"
#include "core/LowPriorityMenu.h"
#include "core/LumoraAnimation.h"
#include "core/ScreenLayers.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/SoundMenuItemSprite.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/input/Touch.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/pictures/Texture2D.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/text/Label.h"
#include "home/LoginBonusLayer.h"
#include "server/AnswerFields.h"
#include "server/ImageConnection.h"
#include "server/JSONManager.h"
#include "social/RankingLabel.h"
#include "social/RankingRules.h"

using namespace engine;

namespace {

constexpr const char* kRowTemplate = "table_rankingcurrent.png";
constexpr const char* kOwnRowPicture = "table_rankingcurrent2.png";
constexpr const char* kLinePicture = "line_ranking.png";
constexpr const char* kOverlayPicture = "table_ranking04b.png";
constexpr float kRowTemplateExtraHeight = 20;
constexpr float kTapAreaInset = 100;
constexpr float kListTopFromBoxTop = 590;
constexpr float kButtonShrinkDelay = 0.1f;
constexpr float kOtherRankingEntryDelay = 0.3f;
constexpr float kAddFriendEntryDelay = 0.5f;
constexpr float kTallScreenButtonLift = 30;
constexpr float kTallScreenOverlayShift = 1.5f;
constexpr int kMedalRows = 3;
constexpr int kFrontZOrder = ScreenLayers::kZOrderFront;

// Rows 0 to 2 get a medal and later rows the plain badge. The row must not be negative, since it
// indexes the array directly.
const char* badgePicture(int row) {
    static const char* const kMedals[kMedalRows] = {"icon_badge_1.png", "icon_badge_2.png", "icon_badge_3.png"};
    return row < kMedalRows ? kMedals[row] : "ranking_icon4.png";
}

}  // namespace

// The copy holds the design's text pointers, not the texts, so those strings must outlive the
// screen.
WeeklyRankingLayer::WeeklyRankingLayer(const Design& design) : design_(design) {}

WeeklyRankingLayer::~WeeklyRankingLayer() { releaseListView(); }

// The delegates are cleared before the references are dropped, because the scene may still hold
// the view and the menu, which would then call back into a screen that is gone. The row menu is
// found through the container, so this must come before the container's reset. Calling it with no
// list built does nothing.
void WeeklyRankingLayer::releaseListView() {
    if (tableScrollView_) tableScrollView_->setDelegate(nullptr);
    if (Menu* menu = getRowMenu()) {
        if (auto* rows = dynamic_cast<LowPriorityMenu*>(menu)) rows->setDelegate(nullptr);
    }
    tableScrollView_.reset();
    tableContainer_.reset();
    if (profilePictureArray_) profilePictureArray_->removeAllObjects();
    profilePictureArray_.reset();
}

// --- the frame's parts of a ranking ---

void WeeklyRankingLayer::setUpRankingFrame() {
    releaseListView();
    setScreenKind(design_.screenKind);
    setBackButtonText(getStringWithKey("HOME"));
    setPlayButtonText(getStringWithKey("NEXT"));
    const Size win = Director::getInstance()->getWinSize();
    std::string otherRanking = design_.otherRankingPicture;
    std::size_t mark = otherRanking.find("%s");
    // The two characters of the mark are replaced by the language code, or by nothing when there
    // is none; a name without a mark is used as it stands.
    if (mark != std::string::npos) otherRanking.replace(mark, 2, getRequestLanguage() ? getRequestLanguage() : "");
    addScreenButton(kTagOtherRankingButton, otherRanking.c_str(), -1, kOtherRankingEntryDelay,
                    &WeeklyRankingLayer::onOtherRankingButton);
    addScreenButton(kTagAddFriendButton, "btn_addppl.png", win.width, kAddFriendEntryDelay,
                    &WeeklyRankingLayer::onAddFriendClick);
    // Created last because releaseListView drops the previous array. addRowDecor appends to it
    // without a null check, so no row may be built before this.
    profilePictureArray_ = Array::create();
}

// `x` below 0 places the button by the left edge, otherwise by the right edge at `x`.
void WeeklyRankingLayer::addScreenButton(int tag, const char* picture, float x, float delay,
                                         void (WeeklyRankingLayer::*handler)(Ref*)) {
    auto* menu = dynamic_cast<Menu*>(getChildByTag(kTagButtonMenu));
    Node* play = menu ? menu->getChildByTag(kTagPlayButton) : nullptr;
    CustomMenuItemSprite* button = CustomMenuItemSprite::create(Sprite::create(picture), nullptr, this, handler);
    if (!menu || !button) {
        log("WeeklyRankingLayer: no button %s", picture);
        return;
    }
    const Size size = button->getContentSize();
    const float playHeight = play ? play->getContentSize().height : 0;
    // Half the play button's height plus 10: beside a play button 100 high the button sits at y
    // 60, or at 90 on a tall screen. Without a play button the height counts as 0.
    const float y = playHeight / 2 + 10 + (CustomUtilities::isIphone5() ? kTallScreenButtonLift : 0);
    const float leftInset = design_.screenKind == StatusFrameRules::kWorldRanking ? 20 : 23;
    button->setPosition(x < 0 ? size.width / 2 + leftInset : x - size.width / 2 - 20, y);
    // Starts invisible; the jelly animation brings it to size after its delay and then reports to
    // the frame's buttonDidShowCallback.
    button->setScale(0);
    menu->addChild(button, 0, tag);
    LumoraAnimation::jellyAnimationWithObject(button, CallFuncN::create(this, &BaseStatusLayer::buttonDidShowCallback),
                                              delay);
}

float WeeklyRankingLayer::tallScreenExtra() {
    return CustomUtilities::isIphone5() ? RankingRules::kTallScreenExtraHeight : 0;
}

Size WeeklyRankingLayer::contentBoxSize() const {
    Node* box = getContentBox();
    return box ? box->getContentSize() : Size();
}

// Must come before the header and the list are added, as it removes everything in the content box.
// The old container can survive this through its reference, but with the row count at 0 a late
// scroll of the old list builds nothing.
void WeeklyRankingLayer::clearTable() {
    if (Node* box = getContentBox()) box->removeAllChildren();
    if (profilePictureArray_) profilePictureArray_->removeAllObjects();
    // The batch belongs to the old container, so the bare pointer must not outlive this point.
    lines_ = nullptr;
    rowCount_ = 0;
    builtRows_ = 0;
    // Only measured, never shown.
    Texture2D* row = TextureCache::getInstance()->addImage(kRowTemplate);
    // A template 130 high gives rows of 150. Without the template the size is empty, and
    // buildRowsInView then refuses to build rather than loop over rows of no height.
    rowSize_ = row ? Size(row->getContentSize().width, row->getContentSize().height + kRowTemplateExtraHeight) : Size();
}

void WeeklyRankingLayer::addWeeklyHeader() {
    Node* box = getContentBox();
    if (!box) return;
    const Size area = box->getContentSize();
    if (Sprite* overlay = Sprite::create(kOverlayPicture)) {
        const float shift = CustomUtilities::isIphone5() ? kTallScreenOverlayShift : 0;
        overlay->setPosition(area.width / 2 - shift, overlay->getContentSize().height / 2);
        // The high z-order keeps the overlay in front of the list view, which is added to the same
        // box later.
        box->addChild(overlay, kFrontZOrder);
    }
    Sprite* bar = Sprite::create("bar_weekly.png");
    if (bar) {
        const Size barSize = bar->getContentSize();
        bar->setPosition(area.width - barSize.width / 2 - 45, area.height - barSize.height / 2 - 120);
        box->addChild(bar, 0, design_.weeklyBarTag);
        Label* countDown = Label::create("", RankingLabel::kCaptionFont, 25, Size(0, 60), TextHAlignment::Left,
                                         TextVAlignment::Center);
        countDown->setColor(CustomUtilities::getBrownColor());
        countDown->setPosition(barSize.width / 2, barSize.height / 2);
        bar->addChild(countDown, 0, design_.countDownLabelTag);
    }
    // The icon and the title align with the bar; without its picture they use a fixed height
    // instead.
    const float barY = bar ? bar->getPositionY() : area.height - 120;
    // The screen counts down from its own copy of the minutes; the profile is read again only when
    // the header is rebuilt.
    shownCountDownMinute_ = UserInfo::sharedInfo()->getWeeklyCountDownMinute();
    updateWeeklyCountDownLabelWithMinute(shownCountDownMinute_);
    // A rebuild while the timer runs keeps that timer, since a second one would make the minutes
    // drop twice as fast. The next tick may therefore come less than a minute after the rebuild.
    if (!isScheduled(&WeeklyRankingLayer::startWeeklyCountDown))
        schedule(&WeeklyRankingLayer::startWeeklyCountDown, kCountDownInterval);

    if (Sprite* icon = Sprite::create(design_.rankingIcon)) {
        icon->setPosition(icon->getContentSize().width / 2 + 40, barY + 5);
        box->addChild(icon);
    }
    Label* title =
        RankingLabel::add(box, getStringWithKey("WEEKLY_RANKING"), RankingLabel::kCaptionFont, 32, Size(0, 60),
                          TextHAlignment::Left, TextVAlignment::Center, CustomUtilities::getBrownColor());
    title->setPosition(title->getContentSize().width / 2 + 107, barY + 2);
}

// Needs the row size from clearTable. The container is not shown until attachListView puts it into
// a view.
Menu* WeeklyRankingLayer::addTableContainer(float height) {
    const Size row = rowSize();
    tableContainer_ = Layer::create();
    tableContainer_->setAnchorPoint(Vec2(0, 0));
    tableContainer_->setContentSize(Size(row.width, height));
    // Drawing all separators from one batch needs a single texture, which addSeparator takes from
    // here. If the batch cannot be made, the list has no lines but still works.
    lines_ = SpriteBatchNode::create(kLinePicture);
    if (lines_) {
        lines_->setPosition(0, 0);
        tableContainer_->addChild(lines_);
    }
    LowPriorityMenu* menu = LowPriorityMenu::create();
    menu->setContentSize(Size(row.width, height));
    menu->setPosition(0, 0);
    // Lets lowPriorityMenuTouchBegan refuse touches that land outside the visible list.
    menu->setDelegate(this);
    tableContainer_->addChild(menu, 0, design_.rowMenuTag);
    return menu;
}

// Only records the plan; rows appear when attachListView or a scroll calls buildRowsInView. The
// top edge must be set before any row is built, because rowTop derives each row's place from it.
void WeeklyRankingLayer::beginRows(int count, float firstRowTop) {
    rowCount_ = count;
    builtRows_ = 0;
    firstRowTop_ = firstRowTop;
}

void WeeklyRankingLayer::buildRowsInView() {
    // Cheap exit for the frequent scroll calls once all rows exist.
    if (!tableContainer_ || builtRows_ >= rowCount_ || rowSize_.height <= 0) return;
    // The container's y of the view's lower edge, and one view's height below it.
    const float viewHeight = tableScrollView_ ? tableScrollView_->getViewSize().height : 0;
    // The offset is the container's position within the view, so its negative is the lower edge in
    // container coordinates. Without a view the limit equals the first row's top and no row passes
    // the test.
    const float viewBottom = tableScrollView_ ? -tableScrollView_->getContentOffset().y : firstRowTop_;
    const float lowestTop = viewBottom - viewHeight;
    // With a view of 500 over a container of 2000, rows of 100 and the first top at 2000, the
    // opening offset is -1500: the lower edge is 1500 and the limit 1000. Rows 0 to 9, with tops
    // from 2000 to 1100, are built; row 10 at 1000 waits for a scroll.
    while (builtRows_ < rowCount_ && rowTop(builtRows_) > lowestTop) {
        // A row's build may rebuild nothing, but it counts first, so that a scroll it causes
        // does not build the same row again.
        const int index = builtRows_++;
        buildRow(index);
    }
}

void WeeklyRankingLayer::addSeparator(int index, float top) {
    if (!lines_) return;
    Sprite* line = Sprite::createWithTexture(lines_->getTexture());
    line->setPosition(rowSize_.width / 2, top - rowSize_.height - line->getContentSize().height / 2);
    lines_->addChild(line, index);
}

// Each picture is optional: a missing one leaves out its part, and the labels placed on it, while
// the name and score are still drawn. The placeholder is returned so that the caller can pass it
// to loadPicture, and is null when it could not be loaded.
Sprite* WeeklyRankingLayer::addRowDecor(int index, const std::string& rankText, const char* placeholder,
                                        Dictionary* record) {
    Layer* container = tableContainer_.get();
    const float top = rowTop(index);
    const float centre = top - rowSize_.height / 2;
    addSeparator(index, top);
    // The medal follows the row's position in the list, not the rank text written on it.
    if (Sprite* badge = rowSprite(badgePicture(index))) {
        const Size size = badge->getContentSize();
        badge->setPosition(size.width / 2 + 10, centre - 2);
        container->addChild(badge);
        Label* rank = RankingLabel::add(badge, rankText, RankingLabel::kNumberFont, 30, size, TextHAlignment::Center,
                                        TextVAlignment::Center, CustomUtilities::getBrownColor());
        rank->setAnchorPoint(Vec2(0.55f, 0.45f));
        const float shift = index < kMedalRows ? 2 : 0;
        rank->setPosition(size.width / 2 + shift, size.height / 2 + shift);
    }
    Sprite* picture = rowSprite(placeholder);
    if (picture) {
        picture->setPosition(picture->getContentSize().width / 2 + 82, centre - 2);
        container->addChild(picture);
        // Downloads find their picture by row index, so the array has to grow in row order.
        // buildRowsInView ensures this by going up from row 0, as long as each row appends one
        // picture.
        profilePictureArray_->addObject(picture);
    }
    if (Sprite* frame = rowSprite("fb_photo_frame.png")) {
        frame->setPosition(frame->getContentSize().width / 2 + 76, centre - 2);
        container->addChild(frame);
    }
    if (Sprite* plate = rowSprite("fb_photo_level.png")) {
        const Size size = plate->getContentSize();
        plate->setPosition(size.width / 2 + 135, centre - 35);
        container->addChild(plate);
        // The level is a child of the plate and so is placed in the plate's coordinates, unlike
        // the name and score, which lie in the container.
        Label* level = RankingLabel::add(plate, std::to_string(AnswerFields::intValue(record, "level")),
                                         RankingLabel::kNumberFont, 32, size, TextHAlignment::Center,
                                         TextVAlignment::Center, CustomUtilities::getBrownColor());
        level->setPosition(size.width / 2, size.height / 2);
    }
    Label* name =
        RankingLabel::add(container, RankingRules::shownName(record), RankingLabel::kCaptionFont, 32, Size(180, 50),
                          TextHAlignment::Left, TextVAlignment::Top, CustomUtilities::getGrayColor());
    const Size nameSize = name->getContentSize();
    name->setPosition(nameSize.width / 2 + 200, top - nameSize.height / 2 - 30);
    Label* score = RankingLabel::add(container, RankingRules::scoreText(AnswerFields::intValue(record, "score")),
                                     RankingLabel::kNumberFont, 45, Size(240, 0), TextHAlignment::Left,
                                     TextVAlignment::Top, CustomUtilities::getOrangeColor());
    score->setPosition(score->getContentSize().width / 2 + 200, top - 100);
    return picture;
}

MenuItem* WeeklyRankingLayer::addTapArea(Menu* menu, int index, float centreY, bool ownRow) {
    const Size row = rowSize();
    // In a row 600 wide the area is 500 wide and centred at 250, leaving the last 100 points
    // without a tap.
    const Size area(row.width - kTapAreaInset, row.height);
    MenuItem* item = nullptr;
    if (ownRow) {
        item = SoundMenuItemSprite::create(rowSprite(kOwnRowPicture), nullptr, this,
                                           &WeeklyRankingLayer::onFriendDetailClick);
    } else {
        item = MenuItem::create(this, &WeeklyRankingLayer::onFriendDetailClick);
    }
    if (!item) return nullptr;
    item->setContentSize(area);
    item->setPosition(area.width / 2, centreY);
    // The tag is how onFriendDetailClick finds the player, so the index must be the record's
    // position in cachedList.
    menu->addChild(item, 0, index);
    return item;
}

// An empty URL keeps the placeholder. A picture already in the profile's cache is set at once,
// without any connection.
void WeeklyRankingLayer::loadPicture(Sprite* placeholder, const std::string& url, int index) {
    if (!placeholder || url.empty()) return;
    if (auto* cached = UserInfo::sharedInfo()->getImageCacheDict()->objectForKeyAs<Texture2D>(url)) {
        placeholder->setTexture(cached);
        return;
    }
    ImageConnection* download = ImageConnection::create(url.c_str());
    // The tag and delegate are set before the start, because the answer is matched to its row by
    // the tag alone. The connection also joins the screen's pending transfers.
    download->setTag(index);
    getPendingTransfers().add(download);
    download->setDelegate(this);
    download->startDownload();
}

void WeeklyRankingLayer::imageConnectionDidFinishLoadingWithTexture(Texture2D* texture, ImageConnection* download) {
    if (!texture || !download) return;
    // Cached before the row is looked up, so the download is useful even when its row has gone;
    // the next loadPicture for this URL then needs no connection.
    UserInfo::sharedInfo()->getImageCacheDict()->setObject(texture, download->getImageURL());
    // The table may have been built again since the download began: a row it no longer has
    // only gains the cached picture.
    const int index = download->getTag();
    if (!profilePictureArray_ || index < 0 || static_cast<std::size_t>(index) >= profilePictureArray_->count()) return;
    if (auto* picture = profilePictureArray_->objectAtIndexAs<Sprite>(static_cast<std::size_t>(index)))
        picture->setTexture(texture);
}

// Must follow beginRows, because its last step builds the first rows. Does nothing without a
// content box or a container.
void WeeklyRankingLayer::attachListView(bool touchEnabled) {
    Node* box = getContentBox();
    if (!box || !tableContainer_) return;
    const Size row = rowSize();
    const Size area = box->getContentSize();
    const float viewHeight = RankingRules::kListViewHeight + tallScreenExtra();
    // The old view may still be alive elsewhere, so it must stop reporting scrolls here before it
    // is replaced.
    if (tableScrollView_) tableScrollView_->setDelegate(nullptr);
    tableScrollView_ = ScrollView::create(Size(row.width, viewHeight), tableContainer_.get());
    tableScrollView_->setDirection(ScrollView::Direction::Vertical);
    tableScrollView_->setBounceable(true);
    tableScrollView_->setDelegate(this);
    tableScrollView_->setTouchEnabled(touchEnabled);
    // The extra height is both added to the view and taken off its position, so on a tall screen
    // the list's upper edge stays where it is and the list only grows downwards.
    tableScrollView_->setPosition((area.width - row.width) / 2, area.height - kListTopFromBoxTop - tallScreenExtra());
    box->addChild(tableScrollView_.get());
    // Aligns the container's top with the view's: 500 - 2000 gives -1500. A list shorter than the
    // view, say 300, gets +200 and so hangs from the top instead of resting on the bottom.
    tableScrollView_->setContentOffset(Vec2(0, viewHeight - tableContainer_->getContentSize().height), false);
    tableScrollView_->updateInset();
    buildRowsInView();
}

// A failed lookup is remembered as null as well, so a missing picture is logged once per screen
// rather than for each row. The map keeps its textures through rebuilds of the table.
Sprite* WeeklyRankingLayer::rowSprite(const std::string& picture) {
    auto found = rowTextures_.find(picture);
    if (found == rowTextures_.end()) {
        found = rowTextures_.emplace(picture, TextureCache::getInstance()->addImage(picture)).first;
        if (!found->second) log("WeeklyRankingLayer: no picture %s", picture.c_str());
    }
    return found->second ? Sprite::createWithTexture(found->second.get()) : nullptr;
}

Menu* WeeklyRankingLayer::getRowMenu() const {
    return tableContainer_ ? dynamic_cast<Menu*>(tableContainer_->getChildByTag(design_.rowMenuTag)) : nullptr;
}

// Rows scrolled out of the view still have menu items there, so a touch must lie within the
// visible list to reach them.
bool WeeklyRankingLayer::lowPriorityMenuTouchBegan(Touch* touch) {
    Node* box = getContentBox();
    if (!touch || !box || !tableScrollView_) return false;
    const Vec2 at = touch->getLocation();
    const Vec2 view = tableScrollView_->getPosition();
    // The view's y is relative to the content box, so the box's lower edge is added: with the box
    // centred at 480 and 800 high that edge is 80, and a view at 100 starts at 180 on the screen.
    // The x is used as it stands.
    const Rect visible(view.x, view.y + box->getPositionY() - box->getContentSize().height / 2,
                       RankingRules::kTouchWidth, RankingRules::kListViewHeight + tallScreenExtra());
    return visible.containsPoint(at);
}

// --- buttons ---

void WeeklyRankingLayer::disableAllButtons() {
    BaseStatusLayer::disableAllButtons();
    if (tableScrollView_) tableScrollView_->setTouchEnabled(false);
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(false);
}

void WeeklyRankingLayer::enableAllButtons() {
    BaseStatusLayer::enableAllButtons();
    if (tableScrollView_) tableScrollView_->setTouchEnabled(true);
    // Guests can scroll the list but not open a player's card.
    if (Menu* rows = getRowMenu()) rows->setTouchEnabled(!UserInfo::sharedInfo()->getIsGuest());
}

// The follow-up hangs on the add-friend button's animation alone, so it runs once however many
// buttons shrink. If that button is missing it is called directly with null, so the handlers must
// not use their argument.
void WeeklyRankingLayer::shrinkButtonsAndThen(bool withPlayButton, void (WeeklyRankingLayer::*then)(Node*)) {
    auto* menu = dynamic_cast<Menu*>(getChildByTag(kTagButtonMenu));
    Node* other = menu ? menu->getChildByTag(kTagOtherRankingButton) : nullptr;
    Node* addFriend = menu ? menu->getChildByTag(kTagAddFriendButton) : nullptr;
    Node* play = menu && withPlayButton ? menu->getChildByTag(kTagPlayButton) : nullptr;
    if (play) LumoraAnimation::scaleToZeroWithObject(play, nullptr, kButtonShrinkDelay);
    if (other) LumoraAnimation::scaleToZeroWithObject(other, nullptr, kButtonShrinkDelay);
    if (!addFriend) {
        (this->*then)(nullptr);
        return;
    }
    LumoraAnimation::scaleToZeroWithObject(addFriend, CallFuncN::create(this, then), kButtonShrinkDelay);
}

void WeeklyRankingLayer::nextDidClicked(Ref* sender) {
    BaseStatusLayer::nextDidClicked(sender);
    // Keeps a second tap from starting another hand-over while the buttons shrink.
    disableAllButtons();
    shrinkButtonsAndThen(false, &WeeklyRankingLayer::pushToBuyItemLayer);
}

void WeeklyRankingLayer::onAddFriendClick(Ref*) {
    // The invitation list needs both a live Facebook session and a player who is not a guest; if
    // either is missing the tap starts the login instead.
    if (ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn() && !UserInfo::sharedInfo()->getIsGuest()) {
        disableAllButtons();
        shrinkButtonsAndThen(true, &WeeklyRankingLayer::pushToInviteFriendLayer);
    } else {
        loginFacebook();
    }
}

void WeeklyRankingLayer::onFriendDetailClick(Ref* sender) {
    auto* item = dynamic_cast<Node*>(sender);
    Array* list = cachedList();
    // The list is dropped by an accepted login until the next answer: a tap then has no row.
    if (!item || !list || item->getTag() < 0 || static_cast<std::size_t>(item->getTag()) >= list->count()) return;
    auto* record = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(item->getTag()));
    if (!record) return;
    const std::string level = std::to_string(AnswerFields::intValue(record, "level"));
    const std::string highScore = std::to_string(AnswerFields::intValue(record, "highscore"));
    ScreenNavigator::shared().openFriendDetail(AnswerFields::textValue(record, "name"), level.c_str(), highScore.c_str(),
                                               design_.pushFrom.friendCard);
}

void WeeklyRankingLayer::pushToInviteFriendLayer(Node*) {
    ScreenNavigator::shared().openInvitationList(design_.pushFrom.invitationList);
}

void WeeklyRankingLayer::pushToBuyItemLayer(Node*) {
    ScreenNavigator::shared().openItemSelection(true, false, design_.pushFrom.itemSelection,
                                                ScreenNavigator::Entrance::Fade);
}

void WeeklyRankingLayer::postToSocialNetwork(const char* action, const std::string& link, const char* path) {
    Dictionary* share = Dictionary::create();
    share->setObject(String::create(action), "action");
    share->setObject(String::create(link), "link");
    share->setObject(String::create(path), "path");
    ShareManager::sharedInstance()->shareFacebookWithDict(share);
}

// --- message boxes ---

void WeeklyRankingLayer::showMessageBox(const char* title, const char* text, const char* code, int tag) {
    BaseAlertLayer* box = BaseAlertLayer::create();
    if (!box) return;
    box->setTitleText(title);
    box->setContentText(text ? text : "");
    if (code) box->setErrorCode(code);
    showBox(box, tag);
}

void WeeklyRankingLayer::showBox(BaseAlertLayer* box, int tag) {
    if (!box) return;
    box->setDelegate(this);
    box->setPosition(0, 0);
    addChild(box, kMessageBoxZOrder, tag);
}

void WeeklyRankingLayer::removeBox(Node* box) {
    // The parent check covers a null box and one that has already been taken off. The buttons come
    // back on in either case.
    if (box && box->getParent() == this) removeChild(box, true);
    enableAllButtons();
}

void WeeklyRankingLayer::baseAlertLayerDidClickClose(BaseAlertLayer* alert) { removeBox(alert); }

void WeeklyRankingLayer::horizontalButtonsAlertDidClickButton(Node*, BaseAlertLayer* alert) { removeBox(alert); }

void WeeklyRankingLayer::jsonManagerDidFail(JSONManager*, const char* code) {
    indicatorStopAnimating();
    enableAllButtons();
    // Several requests can fail together; the tag lets only one no-connection box be open.
    if (getChildByTag(design_.noConnectionBoxTag)) return;
    BaseAlertLayer* box = CustomUtilities::noConnectionAlert(code);
    if (!box) return;
    showBox(box, design_.noConnectionBoxTag);
    // Off again while the box is open; removeBox turns them back on. When no box could be made
    // they stay on, so the screen remains usable.
    disableAllButtons();
}

// --- the social login ---

void WeeklyRankingLayer::loginFacebook() {
    isLoginInProgress_ = true;
    ShareManager::sharedInstance()->loginFacebook();
    disableAllButtons();
    indicatorStartAnimating();
}

// The first of two logins is done: the session's token and expiry date now go to the game server.
// The buttons stay off until that answer arrives or fails.
void WeeklyRankingLayer::facebookDidLoginSuccessCallback() {
    isLoginInProgress_ = false;
    indicatorStopAnimating();
    Dictionary* session = UserInfo::sharedInfo()->getFacebookUserInfo();
    loginWithInfo(AnswerFields::textValue(session, "token"), AnswerFields::textValue(session, "expirydate"),
                  kLoginRequestTag);
}

void WeeklyRankingLayer::facebookDidLoginFailCallback() {
    isLoginInProgress_ = false;
    enableAllButtons();
    indicatorStopAnimating();
}

void WeeklyRankingLayer::loginWithInfo(const char* token, const char* expiryDate, int tag) {
    indicatorStartAnimating();
    JSONManager* request = JSONManager::create();
    request->setTag(tag);
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->loginWithInfo(token, expiryDate);
}

// A message means the server refused the login. Otherwise the profile takes over the answer, and
// rebuildAfterLogin follows either directly or once the bonus popup is closed.
void WeeklyRankingLayer::jsonManagerDidParseLoginWithDict(Dictionary* answer, JSONManager*, String* message) {
    indicatorStopAnimating();
    if (message) {
        // Ends the Facebook session too, so that the next tap on the add-friend button starts the
        // login again instead of opening the invitation list.
        ShareManager::sharedInstance()->logoutFacebook();
        // The buttons stay off from the login's start until the box is closed.
        showBox(LoginRefusalAlert::create(answer, message));
        return;
    }
    GameAnalytics::logEvent("Click_Rate", GameAnalytics::sectionParams("Facebook_Login"));
    UserInfo* profile = UserInfo::sharedInfo();
    // The caches are emptied before the answer is applied, so that nothing from the previous
    // player remains and nothing new is wiped.
    profile->destroyAllCache();
    enableAllButtons();
    profile->setIsUserDataSet(true);
    profile->setIsGuest(false);
    LoginAnswerRule::Steps steps;
    // The answer's scores and weekly count-down are left out when it is applied to the profile.
    steps.scores = false;
    steps.weeklyCountDown = false;
    LoginAnswerRule::applyToProfile(answer, steps);
    dailyBonus_ = DailyBonus::fromAnswer(answer, dailyBonus_);
    if (dailyBonus_.isDue()) {
        popBonus();
    } else {
        rebuildAfterLogin();
    }
}

void WeeklyRankingLayer::popBonus() {
    LoginBonusLayer* popup = LoginBonusLayer::create(dailyBonus_.day, dailyBonus_.rewardType, dailyBonus_.amount);
    if (!popup) {
        log("WeeklyRankingLayer: no daily-bonus popup");
        // A missing popup must not hold up the rebuild, which otherwise waits for its close.
        rebuildAfterLogin();
        return;
    }
    popup->setPosition(0, 0);
    popup->setDelegate(this);
    addChild(popup, kPopupZOrder, design_.bonusPopupTag);
}

void WeeklyRankingLayer::loginBonusLayerDidClickClose() {
    removeChildByTag(design_.bonusPopupTag);
    rebuildAfterLogin();
}

// --- the weekly count-down ---

void WeeklyRankingLayer::startWeeklyCountDown(float) {
    --shownCountDownMinute_;
    if (shownCountDownMinute_ > 0) {
        updateWeeklyCountDownLabelWithMinute(shownCountDownMinute_);
        return;
    }
    // Stopped before the refetch, so that the count does not go on below zero and ask again each
    // minute. The next addWeeklyHeader finds no timer and starts a new one.
    unschedule(&WeeklyRankingLayer::startWeeklyCountDown);
    refetchList();
}

void WeeklyRankingLayer::updateWeeklyCountDownLabelWithMinute(int minutes) {
    if (Label* label = getWeeklyCountDownLabel()) label->setString(RankingRules::localizedCountDown(minutes));
}

// Looked up by tag each time instead of being kept, because clearTable removes the label with the
// rest of the box. Null while the bar is missing, and the update is then skipped.
Label* WeeklyRankingLayer::getWeeklyCountDownLabel() const {
    Node* box = getContentBox();
    Node* bar = box ? box->getChildByTag(design_.weeklyBarTag) : nullptr;
    return bar ? dynamic_cast<Label*>(bar->getChildByTag(design_.countDownLabelTag)) : nullptr;
}

// --- stage ---

void WeeklyRankingLayer::onEnter() {
    GameAnalytics::logTimedEvent(design_.timedEvent, GameAnalytics::sectionParams("Time_Spent"));
    BaseStatusLayer::onEnter();
}

void WeeklyRankingLayer::onExit() {
    GameAnalytics::endTimedEvent(design_.timedEvent);
    BaseStatusLayer::onExit();
}
