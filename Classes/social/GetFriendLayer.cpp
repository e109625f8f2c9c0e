#include "social/GetFriendLayer.h"

#include "core/CustomMenuItemSprite.h"
#include "core/CustomUtilities.h"
#include "core/Localization.h"
#include "core/LumoraAnimation.h"
#include "core/RankingBar.h"
#include "core/ScreenNavigator.h"
#include "core/ShareManager.h"
#include "core/UserInfo.h"
#include "engine/actions/Actions.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/input/MenuItem.h"
#include "engine/input/ScrollView.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/text/Label.h"
#include "game/TutorialLayer.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "social/FriendDetailLayer.h"
#include "social/RankingLabel.h"
#include "social/RankingRules.h"

using namespace engine;

namespace {

// A row shows the first picture while its record's msgstatus is 0 and the second for any other
// value. An accepted gift swaps the texture in place, without rebuilding the row.
constexpr const char* kGivePicture = "btn_addheart.png";
constexpr const char* kGivenPicture = "btn_addheart02.png";
constexpr int kGuestShadeOpacity = 140;
// Yields the keys TUT_MSG_1 to TUT_MSG_4. The confirm handler has its own cases for stages 0 to 3,
// so a change here has to be matched there.
constexpr int kGuideTexts = 4;

}  // namespace

GetFriendLayer* GetFriendLayer::create(bool animateIn, bool animateCoinBar) {
    return createAutoreleased<GetFriendLayer>(animateIn, animateCoinBar);
}

GetFriendLayer::GetFriendLayer()
    : WeeklyRankingLayer({StatusFrameRules::kFriendRanking, kTagWeeklyBar, kTagCountDownLabel, kTagRowMenu,
                          kTagNoConnectionBox, kTagBonusPopup, "icn_friend.png", "btn_world_%s.png", kTimedEvent,
                          {kFriendDetailFromFriendRanking, kInviteFromFriendRanking, kBuyItemLayerPushFromGetFriendLayer}}) {}

GetFriendLayer::~GetFriendLayer() = default;

// The two flags are stored before the base init, so that code running during it can already read
// them. A failed base init returns before anything of this screen is built.
bool GetFriendLayer::init(bool animateIn, bool animateCoinBar) {
    animateIn_ = animateIn;
    animateCoinBar_ = animateCoinBar;
    if (!BaseStatusLayer::init(animateIn, animateCoinBar)) return false;
    // The friend-list request the frame just queued is the newest, so it goes out first.
    HttpClient::getInstance()->dropAllButNewestWaiting();
    // Building has to follow the drop. With a cached list, setUp can queue requests of its own,
    // and dropping afterwards would then keep one of those instead of the friend list.
    setUp();
    return true;
}

// Runs at the first build and again after a login, when the old children are already removed, so
// the references to the old buttons are let go first. Without a cached list the frame stands alone
// until the list answer calls updateTable.
void GetFriendLayer::setUp() {
    guestLoginButton_.reset();
    selectedHeartButton_.reset();
    setUpRankingFrame();
    if (UserInfo::sharedInfo()->getFriendListArray()) updateTable();
}

Array* GetFriendLayer::cachedList() const { return UserInfo::sharedInfo()->getFriendListArray(); }

// --- the friend list ---

void GetFriendLayer::getFriendListWithInfo(const char* userId) {
    indicatorStartAnimating();
    BaseStatusLayer::getFriendListWithInfo(userId);
}

void GetFriendLayer::refetchList() { getFriendListWithInfo(UserInfo::sharedInfo()->getUserID()); }

// A non-null message means the server refused. The code for the box is then the Integer in the
// first place of the array, or 0 if the array or that entry is missing, and the return leaves the
// cached list and the table as they were.
void GetFriendLayer::jsonManagerDidParseGetFriendListWithArray(Array* friends, Dictionary* system, Array* messages,
                                                               JSONManager* request, String* message) {
    indicatorStopAnimating();
    if (message) {
        auto* status = friends ? friends->objectAtIndexAs<Integer>(0) : nullptr;
        const std::string code = std::to_string(status ? status->intValue() : 0);
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message->getCString(), code.c_str());
        disableAllButtons();
        return;
    }
    // updateTable reads the list back from UserInfo, not from these arguments, so the base handler
    // has to come first. The hearts rule in turn precedes the guide, because it can switch off the
    // tutorial mode that scheduleGuideIfDue tests.
    BaseStatusLayer::jsonManagerDidParseGetFriendListWithArray(friends, system, messages, request, message);
    updateTable();
    applyNoHeartsRule();
    scheduleGuideIfDue();
}

// selectedHeartRecord_ stays set here, so a gift answer that arrives after the table is gone can
// still mark the friend's record.
void GetFriendLayer::clearFriendTable() {
    // The gift's button goes with the table; its answer then changes no picture.
    selectedHeartButton_.reset();
    clearTable();
}

// Rebuilds the whole table from the cached list. The weekly header is added before the list is
// checked, so a missing list still leaves the header on screen.
void GetFriendLayer::updateTable() {
    clearFriendTable();
    addWeeklyHeader();
    Array* list = UserInfo::sharedInfo()->getFriendListArray();
    if (!list) return;
    const int records = static_cast<int>(list->count());
    // The two extra heights make room for the add-friends row and one more row of space. With 10
    // records the container is 12 rows high: records at 0 to 9, the add-friends row at 10.
    const float height = rowSize().height * static_cast<float>(records + 2);
    Menu* rows = addTableContainer(height);
    beginRows(records, height);
    // The own row's place is kept at every build, whether or not that row is shown yet.
    const char* userId = UserInfo::sharedInfo()->getUserID();
    for (int i = 0; i < records; ++i) {
        auto* record = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(i));
        if (record && RankingRules::rowKind(record, userId) == RankingRules::RowKind::Own) postFirstPlaceIfReached(i);
    }
    // The record count is the index just past the last record, which puts this button directly
    // under the final friend.
    addMoreFriendsRow(rows, records);
    const bool guest = UserInfo::sharedInfo()->getIsGuest();
    attachListView(!guest);
    // For a guest the whole row menu is switched off, so hearts, row taps and the add-friends
    // button do not react beneath the login panel. The panel brings a menu of its own, which stays
    // usable.
    if (guest) {
        rows->setTouchEnabled(false);
        addGuestPanel();
    }
}

// Makes the row for one index. Just the Friend kind gets a heart button, so the player's own row
// has none, and the place shown is the index plus one: index 0 reads "1".
void GetFriendLayer::buildRow(int index) {
    Array* list = UserInfo::sharedInfo()->getFriendListArray();
    Menu* rows = getRowMenu();
    // Between a login that dropped the list and the rebuild, no row is added.
    if (!list || !rows || static_cast<std::size_t>(index) >= list->count()) return;
    auto* record = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(index));
    if (!record) return;
    const float centre = rowTop(index) - rowSize().height / 2;
    const RankingRules::RowKind kind = RankingRules::rowKind(record, UserInfo::sharedInfo()->getUserID());
    addTapArea(rows, index, centre, kind == RankingRules::RowKind::Own);
    if (kind == RankingRules::RowKind::Friend) addHeartButton(rows, index, centre, record);
    Sprite* picture = addRowDecor(index, std::to_string(index + 1), "ranking_profilepic.png", record);
    if (!picture) return;
    // A record with a mascot gets that texture in place of the default portrait; if the texture
    // cannot be loaded, the default stays. The record's own image is requested afterwards in
    // either case.
    if (const char* mascot = RankingRules::mascotPicture(record)) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage(mascot)) picture->setTexture(texture);
    }
    loadPicture(picture, AnswerFields::textValue(record, "image"), index);
}

// The row index becomes the button's tag, from which onAddHeartClick finds the record again. The
// picture carries kHeartPictureTag so that the gift's answer can find it among the button's
// children and change its texture.
void GetFriendLayer::addHeartButton(Menu* rows, int index, float centreY, Dictionary* record) {
    Sprite* picture = rowSprite(AnswerFields::intValue(record, "msgstatus") == 0 ? kGivePicture : kGivenPicture);
    if (picture) picture->setTag(kHeartPictureTag);
    CustomMenuItemSprite* button =
        CustomMenuItemSprite::create(picture, nullptr, this, &GetFriendLayer::onAddHeartClick);
    if (!button) return;
    // Keeps 15 units free at the right edge: in a container 600 wide, a button 80 wide is centred
    // at 600 - 40 - 15 = 545.
    button->setPosition(getTableContainer()->getContentSize().width - button->getContentSize().width / 2 - 15, centreY);
    rows->addChild(button, 0, index);
    LumoraAnimation::pombleAnimationWithObject(button);
}

// Compares the place stored at the last build with the current one. The stored value counts from
// 1, so index 2 is saved as 3 and 0 stands for no place saved yet. The old value must be read
// before the new one is written, or the place would be compared with itself.
void GetFriendLayer::postFirstPlaceIfReached(int index) {
    KeyValueStore* store = KeyValueStore::getInstance();
    if (RankingRules::shouldPostFirstPlace(store->getInt(RankingRules::kLatestRankingKey, 0), index,
                                           ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn())) {
        postToSocialNetwork("ranking", RankingRules::rankingShareLink(JSONManager::getBaseURL(), getRequestLanguage()),
                            "rank");
    }
    // Written whether or not a post went out, so the remembered place also moves on while Facebook
    // is logged out.
    store->setInt(RankingRules::kLatestRankingKey, index + 1);
    store->flush();
}

void GetFriendLayer::addMoreFriendsRow(Menu* rows, int index) {
    addSeparator(index, rowTop(index));
    // The click handler belongs to WeeklyRankingLayer, so the target is cast to that class to
    // agree with the member pointer.
    CustomMenuItemSprite* button =
        CustomMenuItemSprite::create(Sprite::create("btn_16.png"), nullptr, static_cast<WeeklyRankingLayer*>(this),
                                     &WeeklyRankingLayer::onAddFriendClick);
    if (!button) return;
    const Size size = button->getContentSize();
    Label* caption = Label::create(getStringWithKey("ADD_MORE_FRIENDS"), RankingLabel::kCaptionFont, 35);
    caption->setColor(CustomUtilities::getWhiteColor());
    caption->setPosition(size.width / 2, size.height / 2);
    button->addChild(caption);
    button->setPosition(rowSize().width / 2, rowTop(index) - rowSize().height / 2);
    rows->addChild(button);
    LumoraAnimation::pombleAnimationWithObject(button);
}

// Covers the list with a shade and a login panel. A missing content box or panel picture ends the
// build early, which leaves guestLoginButton_ null; the code that enables and disables it checks
// for that.
void GetFriendLayer::addGuestPanel() {
    Node* box = getContentBox();
    if (!box) return;
    const Size area = box->getContentSize();
    // Leaves 35 units free on both sides and 309 at the top. In a box 640 wide the shade is 570
    // wide and runs from x 35 to 605.
    LayerColor* shade = LayerColor::create(Color4B(0, 0, 0, kGuestShadeOpacity), area.width - 70, area.height - 309);
    shade->setPosition(35, 0);
    box->addChild(shade);
    Sprite* panel = Sprite::create("ranking_guset.png");
    if (!panel) return;
    const Size panelSize = panel->getContentSize();
    panel->setPosition(area.width / 2, panelSize.height / 2);
    box->addChild(panel, kGuestPanelZOrder);
    Label* text = Label::create(getStringWithKey("LEADERBOARD_ASK_LOGIN"), RankingLabel::kCaptionFont, 28, Size(300, 0),
                                TextHAlignment::Left, TextVAlignment::Top);
    text->setColor(CustomUtilities::getBrownColor());
    // The text wraps at 300 and its height follows from the translation, so the position is worked
    // out from the measured size. This holds the left edge at 67 and the top edge 80 below the
    // panel's top for any length.
    text->setPosition(text->getContentSize().width / 2 + 67, panelSize.height - text->getContentSize().height / 2 - 80);
    panel->addChild(text);
    Menu* menu = Menu::create();
    menu->setContentSize(panelSize);
    menu->setPosition(0, 0);
    panel->addChild(menu, 0, kTagGuestMenu);

    guestLoginButton_ =
        CustomMenuItemSprite::create(Sprite::create("btn_15.png"), nullptr, this, &GetFriendLayer::onGuestLoginClick);
    if (!guestLoginButton_) return;
    const Size size = guestLoginButton_->getContentSize();
    guestLoginButton_->setPosition(panelSize.width / 2 - 60, size.height / 2 + 40);
    if (Sprite* icon = Sprite::create("icn_facebook.png")) {
        icon->setPosition(icon->getContentSize().width / 2 + 33, size.height / 2);
        guestLoginButton_->addChild(icon);
    }
    Label* caption = Label::create(getStringWithKey("LOGIN"), RankingLabel::kCaptionFont, 24, Size(100, 0),
                                   TextHAlignment::Center, TextVAlignment::Center);
    caption->setColor(CustomUtilities::getWhiteColor());
    caption->setPosition(caption->getContentSize().width / 2 + 23, size.height / 2);
    guestLoginButton_->addChild(caption);
    // The button starts at scale zero and relies on the jelly animation below to become visible.
    guestLoginButton_->setScale(0);
    menu->addChild(guestLoginButton_.get());
    LumoraAnimation::jellyAnimationWithObject(guestLoginButton_.get(),
                                              CallFuncN::create(this, &BaseStatusLayer::buttonDidShowCallback), 0);
}

// --- hearts ---

void GetFriendLayer::onAddHeartClick(Ref* sender) {
    // The tag is checked against the list as it is now, because the list may have been dropped or
    // replaced since the button was made.
    auto* button = dynamic_cast<MenuItem*>(sender);
    Array* list = UserInfo::sharedInfo()->getFriendListArray();
    if (!button || !list || button->getTag() < 0 || static_cast<std::size_t>(button->getTag()) >= list->count()) return;
    auto* record = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(button->getTag()));
    if (!record) return;
    // The answer handler reads just a status and a message from the server, so the button and the
    // friend have to be remembered here before the request leaves.
    selectedHeartButton_ = button;
    selectedHeartIndex_ = button->getTag();
    selectedHeartRecord_ = record;
    giveHeartWithInfo(UserInfo::sharedInfo()->getUserID(), AnswerFields::textValue(record, "id"));
}

void GetFriendLayer::giveHeartWithInfo(const char* userId, const char* receiverId) {
    indicatorStartAnimating();
    // With the buttons off until the answer, a second press cannot replace the remembered friend
    // while the first gift is under way.
    disableAllButtons();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->giveHeartWithInfo(userId, receiverId);
}

// Any status other than "1" leaves the record and the heart picture unchanged. Both outcomes end
// with a message box open and the buttons disabled again.
void GetFriendLayer::jsonManagerDidParseGiveHeartWithDict(Dictionary* answer, JSONManager*) {
    indicatorStopAnimating();
    enableAllButtons();
    const std::string status = AnswerFields::textValue(answer, "status");
    const char* message = AnswerFields::textValue(answer, "message");
    if (status != "1") {
        showMessageBox(getStringWithKey("LIFE"), message, status.c_str());
        disableAllButtons();
        return;
    }
    if (selectedHeartButton_) {
        auto* picture = dynamic_cast<Sprite*>(selectedHeartButton_->getChildByTag(kHeartPictureTag));
        Texture2D* given = TextureCache::getInstance()->addImage(kGivenPicture);
        if (picture && given) picture->setTexture(given);
    }
    if (Dictionary* record = selectedHeartRecord_.get()) {
        // The test has to come before msgstatus is set to 1 below, as it limits the post to a
        // friend who had not yet been marked. If the record is still in the cached list, the next
        // rebuild picks the given picture from that mark.
        if (AnswerFields::intValue(record, "msgstatus") == 0 &&
            ShareManager::sharedInstance()->isFacebookCurrentlyLoggedIn()) {
            postToSocialNetwork("life",
                                RankingRules::giveLifeShareLink(JSONManager::getBaseURL(), getRequestLanguage(),
                                                                AnswerFields::textValue(record, "name")),
                                "give");
        }
        record->setObject(Integer::create(1), "msgstatus");
    }
    showMessageBox(getStringWithKey("LIFE"), message, nullptr);
    disableAllButtons();
}

// --- buttons and navigation ---

void GetFriendLayer::disableAllButtons() {
    WeeklyRankingLayer::disableAllButtons();
    if (guestLoginButton_) guestLoginButton_->setEnabled(false);
}

void GetFriendLayer::enableAllButtons() {
    WeeklyRankingLayer::enableAllButtons();
    if (guestLoginButton_) guestLoginButton_->setEnabled(true);
}

void GetFriendLayer::backDidClicked(Ref* sender) {
    BaseStatusLayer::backDidClicked(sender);
    ScreenNavigator::shared().openLanding();
}

void GetFriendLayer::onWorldRankClick(Ref*) {
    ScreenNavigator::shared().openWorldRanking(true, false, ScreenNavigator::Entrance::Fade);
}

// The old rows and the running countdown are removed before the base class reacts, so whatever it
// starts on the return does not come on top of them.
void GetFriendLayer::appDidBecomeActive() {
    clearFriendTable();
    unschedule(&WeeklyRankingLayer::startWeeklyCountDown);
    BaseStatusLayer::appDidBecomeActive();
}

// The order matters: the old nodes go first, then the list fetched before the login, then the base
// part is built, and this screen's part last. The table itself normally waits for the next list
// answer.
void GetFriendLayer::rebuildAfterLogin() {
    removeAllChildren();
    UserInfo::sharedInfo()->destroyFriendListArray();
    BaseStatusLayer::setUp();
    setUp();
}

// --- the first play ---

void GetFriendLayer::applyNoHeartsRule() {
    UserInfo* profile = UserInfo::sharedInfo();
    if (profile->getLife() >= 1) return;
    profile->setTutorialMode(false);
    KeyValueStore::getInstance()->setInt(kFirstLaunchKey, 1);
    KeyValueStore::getInstance()->flush();
}

// The list can be answered more than once in the life of this layer, and isTutorialScheduled_
// keeps a later answer from starting a second guide. Touches and buttons go off straight away, so
// nothing can be pressed during the short delay.
void GetFriendLayer::scheduleGuideIfDue() {
    if (!UserInfo::sharedInfo()->getTutorialMode() || isTutorialScheduled_) return;
    setTouchEnabled(false);
    disableAllButtons();
    runAction(
        Sequence::create({DelayTime::create(kGuideDelay), CallFunc::create(this, &GetFriendLayer::onTutorialMode)}));
    isTutorialScheduled_ = true;
}

void GetFriendLayer::onTutorialMode() {
    Array* texts = Array::create();
    for (int i = 1; i <= kGuideTexts; ++i) {
        const std::string key = "TUT_MSG_" + std::to_string(i);
        texts->addObject(String::create(getStringWithKey(key.c_str())));
    }
    TutorialLayer* guide = TutorialLayer::create(texts);
    if (!guide) {
        engine::log("GetFriendLayer: no first-play guide");
        return;
    }
    guide->setPosition(0, 0);
    guide->setDelegate(this);
    // Later steps look the guide up by this tag instead of keeping a pointer, so one that has been
    // removed is simply not found.
    addChild(guide, kPopupZOrder, kTagTutorial);
    // All zeros mean no clear rectangle, so the first text appears over a fully shaded screen.
    guide->addShadedArea(0, 0, 0, 0);
}

// The clear rectangle over a child of the ranking bar's menu, in screen coordinates: the
// menu sits at the bar plate's origin and the bar at the screen's.
Rect GetFriendLayer::guideHole(int childTag, float width, float height, float dx, float dy) const {
    // A missing link in this chain gives an empty rectangle, and the stage then shows its shade
    // without a hole.
    RankingBar* bar = getRankingBar();
    Node* plate = bar ? bar->getChildByTag(RankingBar::kTagBackdrop) : nullptr;
    Node* menu = plate ? plate->getChildByTag(RankingBar::kTagMenu) : nullptr;
    Node* child = menu ? menu->getChildByTag(childTag) : nullptr;
    if (!child) return Rect(0, 0, 0, 0);
    // Positions refer to a node's anchor, so the anchor's share of the size is taken off: at x
    // 100, with width 60 and anchor 0.5, the left edge is 70.
    auto lowerLeft = [](const Node* node) {
        const Size size = node->getContentSize();
        return Vec2(node->getPositionX() - size.width * node->getAnchorPoint().x,
                    node->getPositionY() - size.height * node->getAnchorPoint().y);
    };
    const Vec2 plateCorner = lowerLeft(plate);
    const Vec2 childCorner = lowerLeft(child);
    // The casts cut the fraction off: a child corner at 12.7, a plate corner at 20 and a dx of 14
    // give 46.7, which becomes 46.
    return Rect(static_cast<float>(static_cast<int>(childCorner.x + plateCorner.x + dx)),
                static_cast<float>(static_cast<int>(childCorner.y + plateCorner.y + dy)), width, height);
}

// The stage read here is the one the player has just confirmed. Stages 1 and 2 move the hole to
// the next control before the text advances, and stage 3 leaves the screen.
void GetFriendLayer::TutorialLayerDidClickConfirmBtn() {
    auto* guide = dynamic_cast<TutorialLayer*>(getChildByTag(kTagTutorial));
    if (!guide) return;
    // The previous shade has to be deleted first, because it would otherwise still cover the new
    // hole.
    auto shadeAllBut = [guide](const Rect& hole) {
        guide->deleteShadedArea();
        guide->addShadedArea(static_cast<int>(hole.origin.x), static_cast<int>(hole.origin.y),
                             static_cast<int>(hole.size.width), static_cast<int>(hole.size.height));
        guide->nextStage();
    };
    switch (guide->getStage()) {
        case 0:
            // Shade and bubble disappear so the ranking can be seen for 2.5 seconds. The stage
            // stays at 0 during that pause and advances in delayLeaderBoardTutorial.
            guide->deleteShadedArea();
            guide->hideBubble();
            runAction(Sequence::create(
                {DelayTime::create(kGuidePause), CallFunc::create(this, &GetFriendLayer::delayLeaderBoardTutorial)}));
            break;
        case 1:
            shadeAllBut(guideHole(RankingBar::kTagHeartPlate, 90, 44, 0, 2));
            break;
        case 2:
            shadeAllBut(guideHole(RankingBar::kTagAddHeart, 52, 44, 14, 20));
            break;
        case 3:
            guide->deleteShadedArea();
            // The last confirmation acts as a press of the next button, with no sender behind it.
            nextDidClicked(nullptr);
            break;
        default:
            guide->nextStage();
            break;
    }
}

// The guide is looked up afresh because it may have gone during the pause. It advances before the
// bubble returns, so the old text does not flash up.
void GetFriendLayer::delayLeaderBoardTutorial() {
    auto* guide = dynamic_cast<TutorialLayer*>(getChildByTag(kTagTutorial));
    if (!guide) return;
    guide->nextStage();
    guide->showBubble();
}
