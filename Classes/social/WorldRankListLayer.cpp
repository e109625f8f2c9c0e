#include "social/WorldRankListLayer.h"

#include <cstdlib>

#include "core/CustomUtilities.h"
#include "core/DimEffectMenuItemSprite.h"
#include "core/Localization.h"
#include "core/ScreenNavigator.h"
#include "core/UserInfo.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/input/Menu.h"
#include "engine/network/HttpClient.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "server/AnswerFields.h"
#include "server/JSONManager.h"
#include "social/FriendDetailLayer.h"
#include "social/RankingLabel.h"
#include "social/RankingRules.h"

using namespace engine;

namespace {

constexpr float kTallScreenBannerShift = 1.5f;
constexpr long kPlaceholderKinds = 5;

// One of the five placeholder faces, at random, as "name_0%d.png".
std::string randomPlaceholder(const char* prefix) {
    // The prefix already ends in 0, and the remainder plus one gives 1 to 5: a draw of 7 gives 7 %
    // 5 + 1 = 3, so "ranking_profilepic_0" becomes "ranking_profilepic_03.png".
    return std::string(prefix) + std::to_string(lrand48() % kPlaceholderKinds + 1) + ".png";
}

}  // namespace

WorldRankListLayer* WorldRankListLayer::create(bool animateIn, bool animateCoinBar) {
    return createAutoreleased<WorldRankListLayer>(animateIn, animateCoinBar);
}

WorldRankListLayer::WorldRankListLayer()
    : WeeklyRankingLayer({StatusFrameRules::kWorldRanking, kTagWeeklyBar, kTagCountDownLabel, kTagRowMenu,
                          kTagNoConnectionBox, kTagBonusPopup, "icn_world.png", "btn_friend_%s.png", kTimedEvent,
                          {kFriendDetailFromWorldRanking, kInviteFromWorldRanking, kBuyItemLayerPushFromWorldRankListLayer}}) {}

WorldRankListLayer::~WorldRankListLayer() = default;

bool WorldRankListLayer::init(bool animateIn, bool animateCoinBar) {
    if (!BaseStatusLayer::init(animateIn, animateCoinBar)) return false;
    // Has to run before setUp(), which may queue a request of its own that this call must not
    // affect.
    HttpClient::getInstance()->dropAllButNewestWaiting();
    setUp();
    return true;
}

void WorldRankListLayer::setUp() {
    setUpRankingFrame();
    // The test is for null, not for emptiness: a cached list without entries is drawn as it is and
    // sends no request.
    if (UserInfo::sharedInfo()->getWorldRankListArray()) {
        updateTable();
    } else {
        getWorldRankListWithInfo(UserInfo::sharedInfo()->getUserID());
    }
}

Array* WorldRankListLayer::cachedList() const { return UserInfo::sharedInfo()->getWorldRankListArray(); }

// --- the world list ---

void WorldRankListLayer::getWorldRankListWithInfo(const char* userId) {
    indicatorStartAnimating();
    JSONManager* request = JSONManager::create();
    request->setDelegate(this);
    getPendingTransfers().add(request);
    request->getWorldRankListWithInfo(userId);
}

void WorldRankListLayer::refetchList() { getWorldRankListWithInfo(UserInfo::sharedInfo()->getUserID()); }

void WorldRankListLayer::jsonManagerDidParseGetWorldRankListWithArray(Array* entries, JSONManager*, String* message) {
    indicatorStopAnimating();
    // A message marks a failed request. The array then holds a status number at index 0 instead of
    // records, and 0 is shown when there is none. The cached list and the table are left
    // untouched.
    if (message) {
        auto* status = entries ? entries->objectAtIndexAs<Integer>(0) : nullptr;
        const std::string code = std::to_string(status ? status->intValue() : 0);
        showMessageBox(getStringWithKey("ALERT_CONNECTION"), message->getCString(), code.c_str());
        disableAllButtons();
        return;
    }
    log("did parse get world list");
    // Without a message, null entries are accepted too: nothing is added and the table is still
    // redrawn.
    Array* list = UserInfo::sharedInfo()->initWorldRankListArray();
    if (entries) {
        for (Ref* entry : *entries) list->addObject(entry);
    }
    updateTable();
}

void WorldRankListLayer::updateTable() {
    log("Update table");
    clearTable();
    addWeeklyHeader();
    Array* list = UserInfo::sharedInfo()->getWorldRankListArray();
    // The header is already in place here, so without a list the screen shows it above an empty
    // table.
    if (!list) return;
    const bool guest = UserInfo::sharedInfo()->getIsGuest();
    const int entries = static_cast<int>(list->count());
    // For a player the last entry is the player's own, shown in the banner; a list without
    // any entry has neither banner nor rows.
    const int rowCount = guest ? entries : std::max(entries - 1, 0);
    // Two row heights are added beyond the rows themselves to make room for the banner. A player's
    // list of 101 entries gives 100 rows and a container 102 rows high.
    const float height = rowSize().height * static_cast<float>(rowCount + 2);
    Menu* rows = addTableContainer(height);
    // The banner's height decides where the first row starts, so it must be known before
    // beginRows().
    const float top = addBanner(rows, list, guest);
    beginRows(rowCount, height - top);
    attachListView(true);
}

void WorldRankListLayer::buildRow(int index) {
    Array* list = UserInfo::sharedInfo()->getWorldRankListArray();
    Menu* rows = getRowMenu();
    // List and menu are looked up again on each call, since either may be gone by then. A negative
    // index turns into a huge size_t and is rejected by the same bounds test.
    if (!list || !rows || static_cast<std::size_t>(index) >= list->count()) return;
    auto* entry = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(index));
    if (!entry) return;
    // Converting to std::string compares the characters of the ids rather than pointers.
    const bool own = std::string(AnswerFields::textValue(entry, "id")) == UserInfo::sharedInfo()->getUserID();
    // The tap area takes the row's middle: a row with its top at 900 and a height of 100 gives
    // 850.
    addTapArea(rows, index, rowTop(index) - rowSize().height / 2, own);
    const std::string rank = std::to_string(AnswerFields::intValue(entry, "rank"));
    const std::string placeholder = randomPlaceholder("ranking_profilepic_0");
    Sprite* picture = addRowDecor(index, rank, placeholder.c_str(), entry);
    if (picture) {
        // The index passed is that of the last picture in the profile picture array, so this
        // relies on addRowDecor() having just appended this one.
        loadPicture(picture, AnswerFields::textValue(entry, "image"),
                    static_cast<int>(getProfilePictureArray()->count()) - 1);
    }
}

// Returns 0 whenever no banner is added, which makes the rows start at the very top of the
// container.
float WorldRankListLayer::addBanner(Menu* rows, Array* list, bool guest) {
    const float height = getTableContainer()->getContentSize().height;
    const float shift = CustomUtilities::isIphone5() ? kTallScreenBannerShift : 0;
    if (guest) {
        // The language may be null, and appending a null pointer to a std::string is undefined,
        // hence the empty text in its place. With "en" the name is "bar_worldrank02_en.png".
        std::string picture =
            std::string("bar_worldrank02_") + (getRequestLanguage() ? getRequestLanguage() : "") + ".png";
        DimEffectMenuItemSprite* banner =
            DimEffectMenuItemSprite::create(Sprite::create(picture), nullptr, static_cast<WeeklyRankingLayer*>(this),
                                            &WeeklyRankingLayer::onAddFriendClick);
        if (!banner) return 0;
        const Size size = banner->getContentSize();
        banner->setPosition(size.width / 2 - shift, height - size.height / 2);
        rows->addChild(banner);
        return size.height;
    }
    if (list->empty()) return 0;
    const int ownIndex = static_cast<int>(list->count()) - 1;
    auto* own = list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(ownIndex));
    DimEffectMenuItemSprite* banner = DimEffectMenuItemSprite::create(Sprite::create("bar_worldrank01.png"), nullptr,
                                                                      static_cast<WeeklyRankingLayer*>(this),
                                                                      &WeeklyRankingLayer::onFriendDetailClick);
    if (!banner || !own) return 0;
    const Size size = banner->getContentSize();
    banner->setPosition(size.width / 2 - shift, height - size.height / 2);
    // The tag is the own entry's index in the cached list: 100 for 101 entries, one past the last
    // row's 99.
    rows->addChild(banner, 0, ownIndex);

    const Color3B white = CustomUtilities::getWhiteColor();
    Label* caption = RankingLabel::add(banner, getStringWithKey("RANK"), RankingLabel::kCaptionFont, 25, Size(),
                                       TextHAlignment::Left, TextVAlignment::Center, white);
    // The off-centre anchor moves the text slightly left and up, more so the larger it is: a
    // caption 100 wide is placed at x 60, and its left edge lands at 60 - 55 = 5 instead of 10.
    caption->setAnchorPoint(Vec2(0.55f, 0.45f));
    caption->setPosition(caption->getContentSize().width / 2 + 10,
                         size.height - caption->getContentSize().height / 2 - 15);
    Label* rank =
        RankingLabel::add(banner, std::to_string(AnswerFields::intValue(own, "rank")), RankingLabel::kNumberFont, 28,
                          Size(), TextHAlignment::Left, TextVAlignment::Center, white);
    rank->setAnchorPoint(Vec2(0.55f, 0.45f));
    rank->setPosition(rank->getContentSize().width / 2 + 10, rank->getContentSize().height / 2 + 10);
    const std::string placeholder = randomPlaceholder("ranking_profilepic02_0");
    if (Sprite* picture = Sprite::create(placeholder)) {
        // Created only to measure its width and never added to the banner: an icon 60 wide puts
        // the picture at x 30 + 92 = 122.
        Sprite* icon = Sprite::create("icn_world.png");
        const float iconWidth = icon ? icon->getContentSize().width : 0;
        picture->setPosition(iconWidth / 2 + 92, size.height / 2);
        banner->addChild(picture);
        getProfilePictureArray()->addObject(picture);
        // Index 0 is right only while the banner's picture is the first in the array, which is why
        // no row may be built earlier.
        loadPicture(picture, AnswerFields::textValue(own, "image"), 0);
    }
    // Added after the picture so that it is drawn over it.
    if (Sprite* frame = Sprite::create("fb_photo_frame03.png")) {
        frame->setPosition(frame->getContentSize().width / 2 + 90, size.height / 2);
        banner->addChild(frame);
    }
    Label* name = Label::create(RankingRules::shownName(own), RankingLabel::kCaptionFont, 30, Size(180, 50),
                                TextHAlignment::Left);
    name->setColor(CustomUtilities::getGrayColor());
    name->setPosition(name->getContentSize().width / 2 + 200, size.height - name->getContentSize().height / 2 - 10);
    banner->addChild(name);
    Label* score = Label::create(RankingRules::scoreText(AnswerFields::intValue(own, "score")),
                                 RankingLabel::kNumberFont, 40, Size(240, 0), TextHAlignment::Left);
    score->setColor(CustomUtilities::getOrangeColor());
    score->setPosition(score->getContentSize().width / 2 + 200, score->getContentSize().height / 2 + 5);
    banner->addChild(score);
    return size.height;
}

// --- navigation and lifecycle ---

void WorldRankListLayer::backDidClicked(Ref* sender) {
    BaseStatusLayer::backDidClicked(sender);
    ScreenNavigator::shared().openLanding();
}

void WorldRankListLayer::onReturnToFriendListClick(Ref*) {
    ScreenNavigator::shared().openFriendRanking(true, false, ScreenNavigator::Entrance::Cut);
}

// Asks for the list again even when one is cached, and the answer redraws the cleared table.
// During a login no request is sent from here.
void WorldRankListLayer::appDidBecomeActive() {
    clearTable();
    unschedule(&WeeklyRankingLayer::startWeeklyCountDown);
    if (!isLoginInProgress_) getWorldRankListWithInfo(UserInfo::sharedInfo()->getUserID());
    BaseStatusLayer::appDidBecomeActive();
}

void WorldRankListLayer::rebuildAfterLogin() {
    removeAllChildren();
    // The old list must go before setUp(), which would otherwise draw it without asking. If it was
    // fetched for a guest, its last ranked entry would be taken for the player's own and moved
    // into the banner.
    UserInfo::sharedInfo()->destroyWorldRankListArray();
    BaseStatusLayer::setUp();
    setUp();
}
