#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RankingFixture.h"
#include "app/GameApplication.h"
#include "app/PlatformCallbacks.h"
#include "core/BaseAlertLayer.h"
#include "core/CustomMenuItemSprite.h"
#include "core/RankingBar.h"
#include "core/SoundMenuItemSprite.h"
#include "engine/base/Integer.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Sprite.h"
#include "engine/pictures/Texture2D.h"
#include "engine/scene/NotificationCenter.h"
#include "engine/storage/KeyValueStore.h"
#include "game/TutorialLayer.h"
#include "home/LoginBonusLayer.h"
#include "home/MainLayer.h"
#include "server/ImageConnection.h"
#include "social/FriendDetailLayer.h"
#include "social/GetFriendLayer.h"
#include "social/RankingRules.h"
#include "social/WorldRankListLayer.h"

using namespace engine;

namespace {

class GetFriendLayerTest : public ranking_testing::RankingFixture {
protected:
    GetFriendLayer* showRanking() { return showAndWait(GetFriendLayer::create(false, false)); }

    // Looks the menu up on each call, because a rebuilt table may bring another one; a pointer
    // kept from before a rebuild must not be used.
    static Menu* rows(GetFriendLayer* screen) {
        return dynamic_cast<Menu*>(screen->getTableContainer()->getChildByTag(GetFriendLayer::kTagRowMenu));
    }

    // The heart button of row `index`: the row menu's button with that tag that is not the
    // row's tap area.
    static CustomMenuItemSprite* heartButton(GetFriendLayer* screen, int index) {
        for (Node* child : rows(screen)->getChildren()) {
            auto* button = dynamic_cast<CustomMenuItemSprite*>(child);
            // A friend's tap area and heart button carry the same row tag, so the tag alone is not
            // enough. The heart picture inside tells them apart, and a row without a heart ends in
            // null.
            if (button && child->getTag() == index && button->getChildByTag(GetFriendLayer::kHeartPictureTag))
                return button;
        }
        return nullptr;
    }

    static std::string heartPicture(CustomMenuItemSprite* button) {
        auto* picture = dynamic_cast<Sprite*>(button->getChildByTag(GetFriendLayer::kHeartPictureTag));
        // A button without the picture gives an empty name, so the comparison in the test fails
        // instead of a null pointer being followed.
        return picture ? picture->getTexture()->getName() : "";
    }

    static BaseAlertLayer* shownBox(Node* screen) {
        for (Node* child : screen->getChildren()) {
            // Looks at the screen's direct children and returns the first alert box among them, or
            // null when none is up.
            if (auto* box = dynamic_cast<BaseAlertLayer*>(child)) return box;
        }
        return nullptr;
    }

    // The first row of a friend whom the player has not given a heart today.
    static int firstGivableRow() {
        Array* list = profile()->getFriendListArray();
        for (std::size_t i = 0; i < list->count(); ++i) {
            auto* record = list->objectAtIndexAs<Dictionary>(i);
            // The own record is passed over because its row has no heart button. A msgstatus of 0
            // means the heart is still to give; the result is -1 when no friend is left with it.
            if (record->valueForKey("id") != "10001" && record->objectForKeyAs<Integer>("msgstatus")->intValue() == 0)
                return static_cast<int>(i);
        }
        return -1;
    }

    static std::string text(Dictionary* record, const char* key) { return record->valueForKey(key); }
    // The key must hold an Integer, as "score" and "msgstatus" do; ids, names and picture
    // addresses are read with text().
    static long long number(Dictionary* record, const char* key) {
        return record->objectForKeyAs<Integer>(key)->getValue();
    }
};

TEST_F(GetFriendLayerTest, TheRowsFollowTheScoreWithTheOwnRowHighlighted) {
    ASSERT_TRUE(logInWithFriends(5));
    GetFriendLayer* screen = showRanking();
    EXPECT_EQ(requestsTo("/getFbFriendList"), 1u);
    EXPECT_FALSE(busy(screen));
    Array* list = profile()->getFriendListArray();
    ASSERT_EQ(list->count(), 6u);

    // Per row the name and the score, in list order, which is by score.
    const std::vector<std::string> labels = labelTexts(screen->getTableContainer());
    // Six rows with two labels each make twelve. Row 2, for example, has its name at index 4 and
    // its score at index 5, which is what the loop reads.
    ASSERT_EQ(labels.size(), 12u);
    long long previous = -1;
    int ownRow = -1;
    for (std::size_t i = 0; i < list->count(); ++i) {
        auto* record = list->objectAtIndexAs<Dictionary>(i);
        const long long score = number(record, "score");
        // The first row has nothing above it to compare with. Equal scores may follow each other,
        // so the check is for less or equal.
        if (i > 0) {
            EXPECT_LE(score, previous);
        }
        previous = score;
        EXPECT_EQ(labels[2 * i], text(record, "name"));
        EXPECT_EQ(labels[2 * i + 1], RankingRules::scoreText(static_cast<long>(score)));
        if (text(record, "id") == "10001") ownRow = static_cast<int>(i);
    }
    ASSERT_GE(ownRow, 0);
    // The guest's empty name became "You" in the cached record.
    EXPECT_EQ(text(list->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(ownRow)), "name"), "You");

    // The own row is the highlighted click-sound button without a heart; every friend has one.
    int tapAreas = 0;
    for (Node* child : rows(screen)->getChildren()) {
        // Heart buttons pass as both button types. A SoundMenuItemSprite that is not a
        // CustomMenuItemSprite is therefore the own row, and a child that is neither is a friend's
        // tap area: five of them for five friends.
        if (dynamic_cast<SoundMenuItemSprite*>(child) && !dynamic_cast<CustomMenuItemSprite*>(child)) {
            EXPECT_EQ(child->getTag(), ownRow);
        }
        if (!dynamic_cast<SoundMenuItemSprite*>(child)) ++tapAreas;
    }
    EXPECT_EQ(tapAreas, 5);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(heartButton(screen, i) != nullptr, i != ownRow) << i;
    // The stored rank counts from 1, so an own row at index 0 is kept as 1.
    EXPECT_EQ(KeyValueStore::getInstance()->getInt(RankingRules::kLatestRankingKey), ownRow + 1);

    // The badges: medals for the first three rows with the row's position on each.
    std::vector<std::string> badgeNumbers;
    for (Node* child : screen->getTableContainer()->getChildren()) {
        auto* badge = dynamic_cast<Sprite*>(child);
        // Badges carry their number as a child label, so sprites without children cannot be
        // badges. Other sprites with children are sorted out by picture name below.
        if (!badge || badge->getChildren().empty()) continue;
        const std::string picture = badge->getTexture()->getName();
        if (picture.find("badge") == std::string::npos && picture != "ranking_icon4.png") continue;
        // The count of badges found so far is the index of the current row: at 0 the picture must
        // be icon_badge_1.png, at 2 icon_badge_3.png, and from 3 on ranking_icon4.png. This relies
        // on the badges being met in row order.
        EXPECT_EQ(picture, badgeNumbers.size() < 3 ? "icon_badge_" + std::to_string(badgeNumbers.size() + 1) + ".png"
                                                   : "ranking_icon4.png");
        badgeNumbers.push_back(labelTexts(badge).front());
    }
    EXPECT_EQ(badgeNumbers, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(screen->getWeeklyCountDownLabel()->getString(),
              RankingRules::localizedCountDown(profile()->getWeeklyCountDownMinute()));
}

TEST_F(GetFriendLayerTest, APlayerAloneIsRankedWithTheTwoMascots) {
    ASSERT_TRUE(logInWithFriends(0));
    profile()->setHighestScore(0);
    GetFriendLayer* screen = showRanking();
    // The player stands first with 0 although the mascots below show 200 and 100, so this table
    // does not follow the scores.
    EXPECT_EQ(labelTexts(screen->getTableContainer()),
              (std::vector<std::string>{"You", "0", "Vozid", "200", "Zizo", "100"}));
    // Neither the own row nor a mascot can be given a heart.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(heartButton(screen, i), nullptr);
    Array* pictures = screen->getProfilePictureArray();
    ASSERT_EQ(pictures->count(), 3u);
    // The player has no picture of their own here and keeps the placeholder, while each mascot has
    // its own picture file.
    EXPECT_EQ(pictures->objectAtIndexAs<Sprite>(0)->getTexture()->getName(), "ranking_profilepic.png");
    EXPECT_EQ(pictures->objectAtIndexAs<Sprite>(1)->getTexture()->getName(), "ranking_profilepic_01.png");
    EXPECT_EQ(pictures->objectAtIndexAs<Sprite>(2)->getTexture()->getName(), "ranking_profilepic_02.png");
    // Three rows, the add-more-friends row and one empty row.
    EXPECT_EQ(screen->getTableContainer()->getContentSize().height, 5 * (110 + 20));
}

TEST_F(GetFriendLayerTest, CachedListsBuildTheTableWithoutARequest) {
    ASSERT_TRUE(logInWithFriends(2));
    showRanking();
    // The count is taken after the first visit, which filled the cache, so a request by the second
    // screen would show up as a difference.
    const std::size_t asked = requestsTo("/getFbFriendList");
    // With true as the first argument the table is built from the cached list at once. That is why
    // the labels, two for each of three rows, can be read without waiting for an answer.
    GetFriendLayer* again = show(GetFriendLayer::create(true, false));
    EXPECT_FALSE(busy(again));
    EXPECT_EQ(labelTexts(again->getTableContainer()).size(), 6u);
    // Gives a request that was only put off the time to go out before the count is compared.
    step(10);
    EXPECT_EQ(requestsTo("/getFbFriendList"), asked);
}

TEST_F(GetFriendLayerTest, PicturesArriveIntoTheCacheOrLeaveThePlaceholder) {
    ASSERT_TRUE(logInWithFriends(5));
    showRanking();
    // The first friend with a picture gets none: its download fails.
    Array* list = profile()->getFriendListArray();
    std::vector<std::string> urls;
    // The addresses are copied into strings because the list they come from is destroyed below. An
    // empty one marks a row without a picture.
    for (Ref* entry : *list) urls.push_back(static_cast<Dictionary*>(entry)->valueForKey("image"));
    std::size_t failing = 0;
    while (failing < urls.size() && urls[failing].empty()) ++failing;
    ASSERT_LT(failing, urls.size());

    // With the textures still cached the rows would not need the downloads, and the fault set
    // below would meet no request.
    profile()->getImageCacheDict()->removeAllObjects();
    profile()->destroyFriendListArray();
    const std::string path = urls[failing].substr(urls[failing].find("/pictures/"));
    ASSERT_TRUE(server().fault(path, "status", R"("http_status":404)"));
    GetFriendLayer* screen = showRanking();
    ASSERT_TRUE(waitForAnswers());
    step(2);
    Array* pictures = screen->getProfilePictureArray();
    Dictionary* cache = profile()->getImageCacheDict();
    for (std::size_t i = 0; i < urls.size(); ++i) {
        Texture2D* shown = pictures->objectAtIndexAs<Sprite>(i)->getTexture();
        auto* cached = urls[i].empty() ? nullptr : cache->objectForKeyAs<Texture2D>(urls[i]);
        // A row without an address and the row whose download failed must look the same: nothing
        // cached and the placeholder still shown.
        if (urls[i].empty() || i == failing) {
            EXPECT_EQ(cached, nullptr) << i;
            EXPECT_EQ(shown->getName(), "ranking_profilepic.png") << i;
        } else {
            ASSERT_NE(cached, nullptr) << i;
            // The sprite must show the very texture object in the cache, not a second one with the
            // same picture.
            EXPECT_EQ(shown, cached) << i;
        }
    }

    // A picture for a row the table no longer has is only cached.
    ImageConnection* late = ImageConnection::create("https://localhost/pictures/late.png");
    // The tag of a picture connection is the row it belongs to. Row 99 lies far outside this table
    // of six.
    late->setTag(99);
    // What the texture shows does not matter here, as long as there is one. If the address after
    // the failed one has none cached, the first row's current texture does instead.
    Texture2D* texture = cache->objectForKeyAs<Texture2D>(urls[(failing + 1) % urls.size()]);
    if (!texture) texture = pictures->objectAtIndexAs<Sprite>(0)->getTexture();
    screen->imageConnectionDidFinishLoadingWithTexture(texture, late);
    EXPECT_EQ(cache->objectForKeyAs<Texture2D>("https://localhost/pictures/late.png"), texture);
}

TEST_F(GetFriendLayerTest, AHeartGivenChangesTheButtonAndARefusalShowsTheCode) {
    ASSERT_TRUE(logInWithFriends(3));
    GetFriendLayer* screen = showRanking();
    settle();
    const int row = firstGivableRow();
    ASSERT_GE(row, 0);
    auto* record = profile()->getFriendListArray()->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(row));
    // This pointer is used to the end of the test: a given heart changes the picture on the same
    // button and does not rebuild the table.
    CustomMenuItemSprite* button = heartButton(screen, row);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(heartPicture(button), "btn_addheart.png");

    button->activate();
    EXPECT_TRUE(busy(screen));
    ASSERT_TRUE(waitForAnswers());
    step(1);
    std::vector<server_testing::LoggedRequest> gifts = server().log("/giveHeart");
    ASSERT_EQ(gifts.size(), 1u);
    // The request must name the friend by the id in the record of the pressed row, which ties the
    // button's tag to the list index.
    EXPECT_NE(gifts[0].body.find("receiverId=" + text(record, "id")), std::string::npos);
    EXPECT_EQ(heartPicture(button), "btn_addheart02.png");
    // The cached record changes along with the button. firstGivableRow reads the same value and
    // would now pass this friend over.
    EXPECT_EQ(number(record, "msgstatus"), 1);
    BaseAlertLayer* box = shownBox(screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Hearts");
    // The box reports success as well as refusal; an empty error code is what marks the success.
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "");
    EXPECT_FALSE(rows(screen)->isTouchEnabled());
    screen->baseAlertLayerDidClickClose(box);
    EXPECT_EQ(shownBox(screen), nullptr);
    EXPECT_TRUE(rows(screen)->isTouchEnabled());

    // The server refuses a second heart to the same friend on one day.
    button->activate();
    ASSERT_TRUE(waitForAnswers());
    step(1);
    box = shownBox(screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Hearts");
    // The button still sends a request after the heart is given, and it is the server that
    // refuses. Its code appears in the box, and the record stays at 1.
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "7");
    EXPECT_EQ(number(record, "msgstatus"), 1);
}

TEST_F(GetFriendLayerTest, AGiftAnsweredAfterTheTableWasRebuiltTouchesNoGoneButton) {
    ASSERT_TRUE(logInWithFriends(3));
    GetFriendLayer* screen = showRanking();
    const int row = firstGivableRow();
    ASSERT_GE(row, 0);
    Dictionary* record = profile()->getFriendListArray()->objectAtIndexAs<Dictionary>(static_cast<std::size_t>(row));
    // The rebuild drops the cached list and with it the list's hold on this record. The extra
    // reference keeps the record readable until the release at the end.
    record->retain();
    // Holds the gift's answer back for a second, so that it comes in after the table with the
    // pressed button is gone.
    ASSERT_TRUE(server().fault("/giveHeart", "timeout", R"("seconds":1)"));
    heartButton(screen, row)->activate();
    // Back from the background: the table goes, and the new answer is a list of one.
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    step(1);
    server().control(R"({"op":"set_player","userId":"10001","name":"Me"})");
    ASSERT_TRUE(waitForAnswers());
    step(2);
    // The rebuild must not send the gift a second time.
    EXPECT_EQ(server().log("/giveHeart").size(), 1u);
    // The kept friend took the heart; the new table's buttons are as the server said.
    EXPECT_EQ(number(record, "msgstatus"), 1);
    // The result still gets its box, although the button that started the request no longer
    // exists.
    ASSERT_NE(shownBox(screen), nullptr);
    record->release();
}

TEST_F(GetFriendLayerTest, WithoutACachedListTapsOnRowsAndHeartsDoNothing) {
    ASSERT_TRUE(logInWithFriends(2));
    GetFriendLayer* screen = showRanking();
    const int row = firstGivableRow();
    CustomMenuItemSprite* heart = heartButton(screen, row);
    Node* tapArea = rows(screen)->getChildByTag(row);
    // Both nodes are used after the caches are destroyed, so the test holds them itself in case
    // the table lets them go.
    heart->retain();
    tapArea->retain();
    // Takes away the friend list the row tags point into. A tap must then find no record and end
    // quietly.
    profile()->destroyAllCache();
    heart->activate();
    screen->onFriendDetailClick(tapArea);
    step(3);
    // No gift was sent, and the next check shows that no card was opened either.
    EXPECT_EQ(server().log("/giveHeart").size(), 0u);
    EXPECT_EQ(shownScreen<GetFriendLayer>(), screen);
    heart->release();
    tapArea->release();
}

TEST_F(GetFriendLayerTest, TheCountDownTicksAndAsksAgainWhenTheWeekEnds) {
    ASSERT_TRUE(logInWithFriends(1));
    // Set before the screen is shown, because the countdown reaches the screen with the answer to
    // the friend list request.
    ASSERT_TRUE(server().control(R"({"op":"config","countdown":2})")["ok"].GetBool());
    GetFriendLayer* screen = showRanking();
    EXPECT_EQ(screen->getWeeklyCountDownLabel()->getString(), "Ends in 2m");
    const std::size_t asked = requestsTo("/getFbFriendList");
    // Sixty seconds are one tick of the label: 2m becomes 1m without a request.
    advance(60);
    EXPECT_EQ(screen->getWeeklyCountDownLabel()->getString(), "Ends in 1m");
    EXPECT_EQ(requestsTo("/getFbFriendList"), asked);
    // At one minute left the next tick does not write 0: it asks for the list again.
    advance(60);
    EXPECT_TRUE(busy(screen));
    ASSERT_TRUE(waitForAnswers());
    EXPECT_EQ(requestsTo("/getFbFriendList"), asked + 1);
    step(1);
    // The server is still set to 2, so the new answer starts the label at 2m again.
    EXPECT_EQ(screen->getWeeklyCountDownLabel()->getString(), "Ends in 2m");
}

TEST_F(GetFriendLayerTest, TheFirstPlayEndsWhenNoHeartIsLeft) {
    ASSERT_TRUE(logInWithFriends(1));
    profile()->setTutorialMode(true);
    // The guide leads to starting a play, which needs a heart. With none left the first play
    // counts as over, and no guide opens.
    profile()->setLife(0);
    GetFriendLayer* screen = showRanking();
    // Long enough for a scheduled guide to have opened: the next test finds it after 20 steps.
    step(30);
    EXPECT_FALSE(profile()->getTutorialMode());
    // The end of the first play is also written to the key-value store, besides the flag in the
    // profile.
    EXPECT_EQ(KeyValueStore::getInstance()->getInt(GetFriendLayer::kFirstLaunchKey), 1);
    EXPECT_FALSE(screen->getIsTutorialScheduled());
    EXPECT_EQ(screen->getChildByTag(GetFriendLayer::kTagTutorial), nullptr);
}

TEST_F(GetFriendLayerTest, TheGuideSpotlightsTheHeartsAndLeadsToTheItemSelection) {
    ASSERT_TRUE(logInWithFriends(1));
    profile()->setTutorialMode(true);
    profile()->setLife(5);
    GetFriendLayer* screen = showRanking();
    EXPECT_TRUE(screen->getIsTutorialScheduled());
    // The screen's buttons are already off while the guide is merely scheduled, so a tap cannot
    // leave the screen before it opens.
    EXPECT_FALSE(dynamic_cast<Menu*>(screen->getChildByTag(BaseStatusLayer::kTagButtonMenu))->isTouchEnabled());
    step(20);
    auto* guide = dynamic_cast<TutorialLayer*>(screen->getChildByTag(GetFriendLayer::kTagTutorial));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getZOrder(), 9999);
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_1"));
    // The whole window is shaded: one piece of the window's size.
    EXPECT_NE(guide->getChildByTag(TutorialLayer::kTagShadeAbove), nullptr);

    // Calls the screen's handler for the confirm button directly. The shade goes at once and the
    // guide's own button is off until the next stage.
    screen->TutorialLayerDidClickConfirmBtn();
    EXPECT_EQ(guide->getChildByTag(TutorialLayer::kTagShadeAbove), nullptr);
    EXPECT_FALSE(guide->getNextMenu()->isTouchEnabled());
    advance(2);
    // The first change of stage is delayed: the guide is still at 0 here, and the 40 further steps
    // bring it to 1.
    EXPECT_EQ(guide->getStage(), 0);
    step(40);
    EXPECT_EQ(guide->getStage(), 1);
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_2"));

    // Stage 1: all but the heart plate; stage 2: all but the add-heart button.
    Node* plate = screen->getRankingBar()->getChildByTag(RankingBar::kTagBackdrop);
    Node* menu = plate->getChildByTag(RankingBar::kTagMenu);
    // A node's position is that of its anchor point, so the anchor's share of the size is taken
    // off to reach the corner. A node 90 wide at x 100 with an anchor of 0.5 starts at 100 - 45 =
    // 55.
    auto lowerLeft = [](Node* node) {
        return Vec2(node->getPositionX() - node->getContentSize().width * node->getAnchorPoint().x,
                    node->getPositionY() - node->getContentSize().height * node->getAnchorPoint().y);
    };
    const Vec2 plateCorner = lowerLeft(plate);
    // Describes one spotlight: the button it is cut around and, in dx and dy, how far its lower
    // left corner is moved from the button's own.
    struct Hole {
        int tag;
        float width;
        float dx;
        float dy;
    };
    for (const Hole& hole : {Hole{RankingBar::kTagHeartPlate, 90, 0, 2}, Hole{RankingBar::kTagAddHeart, 52, 14, 20}}) {
        const int stage = guide->getStage();
        screen->TutorialLayerDidClickConfirmBtn();
        // Unlike the first change, these take effect within the call, so the shade can be measured
        // right away.
        EXPECT_EQ(guide->getStage(), stage + 1);
        const Vec2 corner = lowerLeft(menu->getChildByTag(hole.tag));
        // The button's corner is relative to the menu and the plate's to the bar, so the two are
        // added before the shift. The cast drops the fraction, since the shade ends on whole
        // units: 100.7 becomes 100.
        const int left = static_cast<int>(corner.x + plateCorner.x + hole.dx);
        const int bottom = static_cast<int>(corner.y + plateCorner.y + hole.dy);
        // The piece left of the hole ends at the hole's left edge, the one below at its bottom.
        Node* leftPiece = guide->getChildByTag(TutorialLayer::kTagShadeLeft);
        Node* below = guide->getChildByTag(TutorialLayer::kTagShadeBelow);
        ASSERT_NE(leftPiece, nullptr);
        ASSERT_NE(below, nullptr);
        EXPECT_FLOAT_EQ(leftPiece->getContentSize().width, static_cast<float>(left)) << hole.tag;
        EXPECT_FLOAT_EQ(below->getContentSize().height, static_cast<float>(bottom)) << hole.tag;
    }
    EXPECT_STREQ(guide->getShownText(), getStringWithKey("TUT_MSG_4"));
    // The confirm at the last stage leaves the guide; the steps after it give the change to the
    // item selection time to finish.
    screen->TutorialLayerDidClickConfirmBtn();
    step(60);
    auto* next = shownScreen<BuyItemLayer>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPushFromLayer(), kBuyItemLayerPushFromGetFriendLayer);
}

TEST_F(GetFriendLayerTest, ASocialLoginWithABonusShowsItAndRebuildsWhenItCloses) {
    ASSERT_TRUE(logInWithFriends(2));
    // Turned on before the screen is created, because the guest flag decides whether the table
    // gets a login button. A guest's row menu is off.
    profile()->setIsGuest(true);
    GetFriendLayer* screen = showRanking();
    ASSERT_NE(screen->getGuestLoginButton(), nullptr);
    EXPECT_FALSE(rows(screen)->isTouchEnabled());

    screen->loginFacebook();
    EXPECT_TRUE(busy(screen));
    EXPECT_FALSE(screen->getGuestLoginButton()->isEnabled());
    // Plays the platform's part by reporting a finished social login. The screen acts on it in the
    // step that follows and then sends the token to the game server.
    PlatformCallbacks::loginSuccessWithInfo("token-1", "Aiko", "fb-1", "2030-01-01");
    step(1);
    ASSERT_TRUE(waitForAnswers());
    step(1);
    std::vector<server_testing::LoggedRequest> logins = server().log("/gameLogin");
    ASSERT_FALSE(logins.empty());
    EXPECT_NE(logins.back().body.find("accessToken=token-1"), std::string::npos);
    EXPECT_FALSE(profile()->getIsGuest());
    // The first login of the social player on this server day brings day 1's bonus.
    auto* popup = dynamic_cast<LoginBonusLayer*>(screen->getChildByTag(GetFriendLayer::kTagBonusPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(screen->getDailyBonus().day, 1);
    EXPECT_EQ(screen->getDailyBonus().amount, 100);
    // The old table stays until the popup closes.
    EXPECT_NE(screen->getGuestLoginButton(), nullptr);

    // Counted while the popup is still open, so the difference of one below is the request made by
    // closing it.
    const std::size_t asked = requestsTo("/getFbFriendList");
    screen->loginBonusLayerDidClickClose();
    EXPECT_EQ(screen->getChildByTag(GetFriendLayer::kTagBonusPopup), nullptr);
    ASSERT_TRUE(waitForAnswers());
    step(1);
    EXPECT_EQ(requestsTo("/getFbFriendList"), asked + 1);
    // The rebuilt table is that of a player who is no longer a guest: the login button is gone and
    // the rows take taps.
    EXPECT_EQ(screen->getGuestLoginButton(), nullptr);
    EXPECT_TRUE(rows(screen)->isTouchEnabled());
}

TEST_F(GetFriendLayerTest, ARefusedLoginShowsTheStatusAndAFailedOneEnablesTheButtons) {
    ASSERT_TRUE(logInWithFriends(1));
    GetFriendLayer* screen = showRanking();
    screen->loginFacebook();
    // The platform reports the failure, so there is no server answer to wait for. The wait ends
    // without a box and the row menu is on again.
    PlatformCallbacks::facebookDidLoginFailed();
    step(2);
    EXPECT_FALSE(busy(screen));
    EXPECT_TRUE(rows(screen)->isTouchEnabled());

    screen->loginFacebook();
    // Makes the server answer the login with a code and a message. The transfer itself works, so
    // the box shows both instead of a connection failure.
    ASSERT_TRUE(server().fault("/gameLogin", "code", R"("code":9,"message":"No entry")"));
    PlatformCallbacks::loginSuccessWithInfo("token-2", "Ben", "fb-2", "2030-01-01");
    step(1);
    ASSERT_TRUE(waitForAnswers());
    step(1);
    BaseAlertLayer* box = shownBox(screen);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getContentLabel()->getString(), "No entry");
    EXPECT_EQ(box->getErrorCodeLabel()->getString(), "9");
    // Still off from the login's start until the box is closed.
    EXPECT_FALSE(rows(screen)->isTouchEnabled());
    screen->baseAlertLayerDidClickClose(box);
    EXPECT_TRUE(rows(screen)->isTouchEnabled());
}

TEST_F(GetFriendLayerTest, ATransferFailureShowsOneNoConnectionBox) {
    ASSERT_TRUE(logInWithFriends(1));
    // The 2 matches the two list requests of this test: the one made when the screen is shown and
    // the direct call below.
    ASSERT_TRUE(server().fault("/getFbFriendList", "status", "", 2));
    GetFriendLayer* screen = showRanking();
    ASSERT_NE(screen->getChildByTag(GetFriendLayer::kTagNoConnectionBox), nullptr);
    screen->getFriendListWithInfo("10001");
    ASSERT_TRUE(waitForAnswers());
    step(1);
    int boxes = 0;
    // Counts every alert box on the screen. The second failure must not put another box on top of
    // the first.
    for (Node* child : screen->getChildren()) boxes += dynamic_cast<BaseAlertLayer*>(child) ? 1 : 0;
    EXPECT_EQ(boxes, 1);
}

TEST_F(GetFriendLayerTest, ButtonsLeadToTheOtherScreensAndTheCardBack) {
    ASSERT_TRUE(logInWithFriends(2));
    GetFriendLayer* screen = showRanking();
    settle();
    // Goes through a tap instead of calling the handler, so the button must also be reachable on
    // the screen.
    tap(frameButton(screen, WeeklyRankingLayer::kTagOtherRankingButton));
    ASSERT_NE(shownScreen<WorldRankListLayer>(), nullptr);

    screen = showRanking();
    settle();
    // A tap on the first row, inside the visible list, opens that friend's card.
    auto* first = profile()->getFriendListArray()->objectAtIndexAs<Dictionary>(0);
    tap(rows(screen)->getChildByTag(0));
    auto* card = shownScreen<FriendDetailLayer>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getPushFrom(), kFriendDetailFromFriendRanking);
    EXPECT_EQ(dynamic_cast<Label*>(card->getBoard()->getChildByTag(BaseCommonBoardLayer::kTagTitle))->getString(),
              text(first, "name"));
    card->backDidClicked(nullptr);
    auto* back = shownScreen<GetFriendLayer>();
    ASSERT_NE(back, nullptr);
    // Coming back from a card animates both the screen and the coin bar.
    EXPECT_TRUE(back->getAnimateIn());
    EXPECT_TRUE(back->getAnimateCoinBar());

    // The ranking is passed as a function so that the helper can show a new one whenever a button
    // has led away from it.
    expectHomeAndNextLead([this] { return showRanking(); }, 0);
}

TEST_F(GetFriendLayerTest, TapsBeginOnlyInsideTheVisibleList) {
    ASSERT_TRUE(logInWithFriends(5));
    GetFriendLayer* screen = showRanking();
    ScrollView* view = screen->getTableScrollView();
    Node* box = screen->getContentBox();
    // The view's position is relative to the content box, and the box is placed by its vertical
    // centre. Half the box's height is therefore taken off to get the bottom edge of the list on
    // the screen.
    const float bottom = view->getPositionY() + box->getPositionY() - box->getContentSize().height / 2;
    struct Case {
        Vec2 at;
        bool begins;
    };
    // The points lie just inside and just outside the edges, measured from the view's lower left
    // corner: 525 is in and 527 out on the right, 419 in and 421 out at the top, 1 in and -1 out
    // at the bottom.
    const Case cases[] = {
        {{view->getPositionX() + 1, bottom + 1}, true},     {{view->getPositionX() + 525, bottom + 419}, true},
        {{view->getPositionX() + 527, bottom + 10}, false}, {{view->getPositionX() + 10, bottom - 1}, false},
        {{view->getPositionX() + 10, bottom + 421}, false},
    };
    for (const Case& c : cases) {
        Touch* touch = Touch::create(0, c.at, c.at);
        EXPECT_EQ(screen->lowPriorityMenuTouchBegan(touch), c.begins) << c.at.x << "," << c.at.y;
    }
}

TEST_F(GetFriendLayerTest, ALateAnswerAfterTheScreenLeftReachesNobody) {
    ASSERT_TRUE(logInWithFriends(2));
    // The screen is left while the answer to its list request is held back. It is made in a
    // function, so the helper decides when the request starts.
    leaveWhileAnswerIsHeld([] { return GetFriendLayer::create(false, false); }, "/getFbFriendList");
    // The late answer must not fill the profile's cache either, so there is still no list.
    EXPECT_EQ(profile()->getFriendListArray(), nullptr);
}

TEST_F(GetFriendLayerTest, ALongListBuildsItsRowsAsTheyScrollIntoView) {
    ASSERT_TRUE(logInWithFriends(30));
    GetFriendLayer* screen = showRanking();
    // The view shows a little more than three rows; one view's height below is built too.
    const int first = screen->getBuiltRowCount();
    // At least four rows fill the view, and fewer than the 31 in the list show that the rest are
    // put off.
    EXPECT_GE(first, 4);
    EXPECT_LT(first, 31);
    // Pictures are created together with their rows, so both counts must stay equal.
    EXPECT_EQ(screen->getProfilePictureArray()->count(), static_cast<std::size_t>(first));
    ScrollView* view = screen->getTableScrollView();
    // A larger y moves the content up and brings later rows into view.
    view->setContentOffset(Vec2(0, view->getContentOffset().y + 1000), false);
    EXPECT_GT(screen->getBuiltRowCount(), first);
    // At offset 0 the lower end of the content is in view. Its last row can only be there once all
    // 31 are built, which also gives 31 * 2 = 62 labels.
    view->setContentOffset(Vec2(0, 0), false);
    EXPECT_EQ(screen->getBuiltRowCount(), 31);
    EXPECT_EQ(screen->getProfilePictureArray()->count(), 31u);
    EXPECT_EQ(labelTexts(screen->getTableContainer()).size(), 62u);
    // Scrolling back builds nothing twice.
    view->setContentOffset(Vec2(0, view->minContainerOffset().y), false);
    EXPECT_EQ(labelTexts(screen->getTableContainer()).size(), 62u);
}

TEST_F(GetFriendLayerTest, APictureArrivingAfterTheScreenLeftReachesNobody) {
    ASSERT_TRUE(logInWithFriends(3));
    showRanking();
    std::string url;
    for (Ref* entry : *profile()->getFriendListArray()) {
        url = static_cast<Dictionary*>(entry)->valueForKey("image");
        if (!url.empty()) break;
    }
    // Without any picture address the test would have no download to hold back.
    ASSERT_FALSE(url.empty());
    // A cached picture would be used without a download, and there would be no late answer to
    // check.
    profile()->getImageCacheDict()->removeAllObjects();
    ASSERT_TRUE(server().fault(url.substr(url.find("/pictures/")), "timeout", R"("seconds":1)"));
    show(GetFriendLayer::create(false, false));
    show(StandInScreen::create("Elsewhere", 0));
    ASSERT_TRUE(waitForAnswers());
    step(3);
    // Nothing is cached once the screen is gone. A picture for a missing row is still cached while
    // its screen is shown, as the test with row 99 checks.
    EXPECT_EQ(profile()->getImageCacheDict()->objectForKey(url), nullptr);
}

}  // namespace
