#include <gtest/gtest.h>

#include <string>

#include "SocialFixture.h"
#include "app/GameApplication.h"
#include "core/CustomMenuItemSprite.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/input/ScrollView.h"
#include "engine/pictures/Texture2D.h"
#include "engine/pictures/TextureCache.h"
#include "engine/scene/NotificationCenter.h"
#include "server/AnswerFields.h"
#include "server/ImageConnection.h"
#include "shop/BuyItemLayer.h"
#include "social/GetFriendLayer.h"
#include "social/MessageBoxLayer.h"
#include "social/WorldRankListLayer.h"
#include "support/GoldenDump.h"

using namespace engine;
using testing_support::GoldenDump;

namespace {

// The guest's seeded inbox, in server order.
enum SeededRow { kFriendHeart = 0, kFriendAsks = 1, kGemGift = 2, kHeartAndCoinGift = 3 };

class MessageBoxLayerTest : public social_testing::SocialFixture {
protected:
    // The base set-up goes first, so that these three values are the ones a test starts from. The
    // totals expected below build on them: a gift of 5 gems makes 25, one of 200 coins makes 1200.
    void SetUp() override {
        SocialFixture::SetUp();
        profile()->setLife(3);
        profile()->setDiamond(20);
        profile()->setCredit(1000);
    }

    // The list has been answered for, or has failed, by the time this returns. Messages added to
    // the server later show up after another fetch.
    MessageBoxLayer* open(MessageBoxLayerPushFromLayer pushFrom = kMessageBoxFromFriendRanking) {
        return showAndWait(MessageBoxLayer::create(pushFrom));
    }

    // A dropped list counts as 0 rows, just like an empty one. A test that has to tell the two
    // apart compares the array itself with nullptr.
    static std::size_t rows() {
        Array* inbox = profile()->getMessageBoxArray();
        return inbox ? inbox->count() : 0;
    }
    // The list must exist and `row` must be below `rows()`, since nothing is checked here.
    static std::string msgIdAt(std::size_t row) {
        return AnswerFields::textValue(profile()->getMessageBoxArray()->objectAtIndexAs<Dictionary>(row), "msgid");
    }

    // `fields` is a run of JSON members without braces, spliced in behind the user's id:
    // `"msgType":2,"gem":1` becomes the tail of one add_message object. The seeded four come
    // first, so the first added message is row 4.
    void addMessage(const std::string& fields) {
        server().control(R"({"op":"add_message","userId":"10001",)" + fields + "}");
    }
    // Counts the answers that reached the server. Zero after a press means that the screen itself
    // held the message back.
    std::size_t readRequests() { return server().log("/readMessage").size(); }
};

TEST_F(MessageBoxLayerTest, TheFetchedMessagesAreListedAsLaidOut) {
    profile()->initMessageBoxArray();
    MessageBoxLayer* screen = open();
    ASSERT_EQ(rows(), 4u) << "the cached list is dropped and fetched anew";
    EXPECT_EQ(server().log("/getMessage").size(), 1u);
    EXPECT_EQ(screen->getPictureRows().count(), 4u);
    EXPECT_EQ(screen->getEmptyListPicture(), nullptr);
    // Goes before the dump, because the dump is compared with a stored one and must not depend on
    // how far a button has moved.
    stillButtons(screen->getRowMenu());
    EXPECT_TRUE(GoldenDump::matches(screen->getListView()->dump(), "social", "message_box"));
}

TEST_F(MessageBoxLayerTest, EachKindIsAcceptedTheTotalsRecordedAndTheRowRemoved) {
    // Starts above zero, so that the zero expected after the first accept is a change and not the
    // starting value.
    profile()->saveExtraTimeLife(2);
    MessageBoxLayer* screen = open();
    struct Step {
        int row;
        const char* msgType;
        int hearts;
        long gems, coins;
    };
    // Always the first row: each accepted one leaves, the others move up.
    const Step steps[] = {{0, "1", 4, 20, 1000}, {0, "0", 4, 20, 1000}, {0, "2", 4, 25, 1000}, {0, "3", 5, 25, 1200}};
    // The totals run on from step to step: the friend's heart makes 3 into 4, the ask changes
    // nothing, the gem gift makes 20 into 25, and the last gift adds one heart and 200 coins. A
    // changed order or seed therefore shifts the later expectations too.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.msgType);
        // Read before the press, because afterwards index 0 holds the next message or nothing.
        const std::string answered = msgIdAt(0);
        press(screen->getRowMenu(), s.row);
        EXPECT_EQ(lastField("/readMessage", "msgType"), s.msgType);
        EXPECT_EQ(lastField("/readMessage", "msgId"), answered);
        EXPECT_EQ(lastField("/readMessage", "heart"), std::to_string(s.hearts));
        EXPECT_EQ(profile()->getLife(), s.hearts);
        EXPECT_EQ(profile()->getDiamond(), s.gems);
        EXPECT_EQ(profile()->getCredit(), s.coins);
        EXPECT_EQ(profile()->getExtraTimeLife(), 0);
        EXPECT_FALSE(boxText(screen).empty()) << "the server's notice";
        // The menu may be missing here, as after the last row, so a null menu passes as well as
        // one that is switched off.
        EXPECT_FALSE(screen->getRowMenu() && screen->getRowMenu()->isTouchEnabled()) << "off under the notice";
        closeBox(screen, screen);
        if (screen->getRowMenu()) {
            EXPECT_TRUE(screen->getRowMenu()->isTouchEnabled());
        }
        // Looks for the answered id in what is left, since a matching count alone would also pass
        // if a neighbour had been removed.
        for (std::size_t i = 0; i < rows(); ++i) EXPECT_NE(msgIdAt(i), answered);
    }
    EXPECT_EQ(rows(), 0u);
    EXPECT_NE(screen->getEmptyListPicture(), nullptr);
    EXPECT_EQ(screen->getListView()->getParent(), nullptr);
    // The heart sent for the ask came back to the friend as a message.
    rapidjson::Document friendState = server().control(R"({"op":"state","userId":"20002"})");
    const auto& inbox = friendState["player"]["messages"];
    ASSERT_EQ(inbox.Size(), 1u);
    EXPECT_EQ(inbox[0]["msgType"].GetInt(), 4);
}

TEST_F(MessageBoxLayerTest, FullHeartsRefuseFriendHeartsAndGiftsWithHeartsEvenOfNone) {
    // The two added gifts differ in one point. Row 4 has a heart field of 0 and is refused at full
    // hearts, while row 5 has no heart field and is accepted.
    addMessage(R"("msgType":2,"heart":0,"gem":1)");
    addMessage(R"("msgType":2,"gem":7,"gold":30)");
    profile()->setLife(5);
    MessageBoxLayer* screen = open();
    ASSERT_EQ(rows(), 6u);
    struct Refusal {
        int row;
        const char* text;
    };
    for (const Refusal& r : {Refusal{kFriendHeart, "ALERT_LIVE_FROM_FRIEND_FULL"}, Refusal{kHeartAndCoinGift, "ALERT_LIVE_FROM_SERVER_FULL"},
                             Refusal{4, "ALERT_LIVE_FROM_SERVER_FULL"}}) {
        SCOPED_TRACE(r.row);
        press(screen->getRowMenu(), r.row);
        EXPECT_EQ(boxText(screen), getStringWithKey(r.text));
        closeBox(screen, screen);
    }
    // The refusals are decided on the device: no request went out, and the rows stay for a later
    // try.
    EXPECT_EQ(readRequests(), 0u);
    EXPECT_EQ(rows(), 6u);
    // A gift without hearts is claimed at full hearts.
    press(screen->getRowMenu(), 5);
    // The request carries the new totals and not the amounts of the gift: 20 + 7 gems, 1000 + 30
    // coins and the unchanged 5 hearts.
    EXPECT_EQ(lastField("/readMessage", "heart"), "5");
    EXPECT_EQ(lastField("/readMessage", "gem"), "27");
    EXPECT_EQ(lastField("/readMessage", "gold"), "1030");
    EXPECT_EQ(rows(), 5u);
}

TEST_F(MessageBoxLayerTest, AGiftOfHeartsGoesPastFiveAndTheDueHeartCountsFirst) {
    addMessage(R"("msgType":3,"heart":3)");
    profile()->setLife(3);
    // Starts the heart timer now, so that the jump by exactly one heart's time makes one heart
    // due. That brings 3 to 4, still below 5, and the gift is not refused. Adding 3 then gives 7;
    // without the due heart it would be 6.
    profile()->setUpdateHeartBeginTime();
    jumpClock(static_cast<int>(UserInfo::kSecondsPerHeart));
    MessageBoxLayer* screen = open();
    press(screen->getRowMenu(), 4);
    EXPECT_EQ(lastField("/readMessage", "heart"), "7") << "3 + the due heart + 3";
    EXPECT_EQ(profile()->getLife(), 7);
    EXPECT_EQ(profile()->getExtraTimeLife(), 0);
}

TEST_F(MessageBoxLayerTest, ARefusedAnswerKeepsTheProfileAndTheRow) {
    MessageBoxLayer* screen = open();
    // The fault spoils one request. The second press further down gets the normal answer, which
    // shows that the row still works after a refusal.
    ASSERT_TRUE(server().fault("/readMessage", "code", R"("code":5,"message":"Message not found.")"));
    press(screen->getRowMenu(), kGemGift);
    EXPECT_EQ(boxText(screen), "Message not found.");
    EXPECT_EQ(boxCode(screen), "5");
    EXPECT_EQ(profile()->getDiamond(), 20);
    EXPECT_EQ(rows(), 4u);
    closeBox(screen, screen);
    press(screen->getRowMenu(), kGemGift);
    EXPECT_EQ(profile()->getDiamond(), 25) << "answered again";
}

TEST_F(MessageBoxLayerTest, FailuresShowTheirBoxes) {
    ASSERT_TRUE(server().fault("/getMessage", "code", R"("code":4,"message":"User not found.")"));
    MessageBoxLayer* refused = open();
    EXPECT_EQ(boxText(refused), "User not found.");
    EXPECT_EQ(boxCode(refused), "4");
    // The old list is gone before the answer arrives, so a refused fetch leaves no list at all,
    // not an empty one.
    EXPECT_EQ(profile()->getMessageBoxArray(), nullptr);

    ASSERT_TRUE(server().fault("/getMessage", "status"));
    MessageBoxLayer* failed = open();
    ASSERT_NE(failed->getChildByTag(MessageBoxLayer::kTagNoConnectionBox), nullptr);
    EXPECT_EQ(boxCode(failed), JSONManager::kTransferFailedCode);

    // Both faults on the fetch are used up by now, so this screen gets its four rows and the
    // failure can hit the answering of a message instead.
    MessageBoxLayer* screen = open();
    ASSERT_TRUE(server().fault("/readMessage", "drop"));
    press(screen->getRowMenu(), kGemGift);
    EXPECT_NE(screen->getChildByTag(MessageBoxLayer::kTagNoConnectionBox), nullptr);
    EXPECT_EQ(rows(), 4u);
}

TEST_F(MessageBoxLayerTest, AnAnswerAfterTheBackgroundDroppedTheListTouchesNoList) {
    MessageBoxLayer* screen = open();
    // Tapped directly and not through `press`, which would wait for the answer. The buttons carry
    // their row index as tag.
    testing_support::TouchDriver::tapCentreOf(screen->getRowMenu()->getChildByTag(kGemGift));
    profile()->destroyAllCache();  // the app went to the background before the answer
    ASSERT_TRUE(waitForAnswers());
    // The gems are recorded even though there is no list left to remove the message from. The
    // server has already marked the gift as answered.
    EXPECT_EQ(profile()->getDiamond(), 25);
    EXPECT_EQ(profile()->getMessageBoxArray(), nullptr);
    EXPECT_FALSE(boxText(screen).empty());
}

TEST_F(MessageBoxLayerTest, APressWhileTheListIsGoneSendsNothing) {
    MessageBoxLayer* screen = open();
    profile()->destroyAllCache();
    // The button is still on the screen, but its record is gone, so there is no message id to send
    // and no total may change.
    press(screen->getRowMenu(), kGemGift);
    EXPECT_EQ(readRequests(), 0u);
    EXPECT_EQ(profile()->getDiamond(), 20);
}

TEST_F(MessageBoxLayerTest, AnAnswerAfterTheListWasFetchedAgainRemovesItsOwnRecord) {
    MessageBoxLayer* screen = open();
    const std::string answered = msgIdAt(kGemGift);
    // The tap leaves the request open while the list changes below. The gem gift moves from index
    // 2 to 3, so removing by the old index would take the friend's ask. Five records less the
    // answered one leave 4.
    testing_support::TouchDriver::tapCentreOf(screen->getRowMenu()->getChildByTag(kGemGift));
    // A fetch answered in between put another message in front.
    Dictionary* newer = Dictionary::create();
    newer->setObject(String::create("999"), "msgid");
    profile()->getMessageBoxArray()->insertObject(newer, 0);
    ASSERT_TRUE(waitForAnswers());
    ASSERT_EQ(rows(), 4u);
    EXPECT_EQ(msgIdAt(0), "999");
    for (std::size_t i = 0; i < rows(); ++i) EXPECT_NE(msgIdAt(i), answered);
}

TEST_F(MessageBoxLayerTest, TheReturnToTheForegroundFetchesTheListAgain) {
    MessageBoxLayer* screen = open();
    addMessage(R"("msgType":2,"gem":1)");
    NotificationCenter::getInstance()->postNotification(GameApplication::kAppDidBecomeActive);
    // The old rows leave the screen at once, before the new answer is there, so no button of an
    // outdated list can be pressed meanwhile.
    EXPECT_EQ(screen->getListView()->getParent(), nullptr);
    ASSERT_TRUE(waitForAnswers());
    // One fetch from opening and one from the return. The fifth row was added after the first, so
    // it can come from the second alone.
    EXPECT_EQ(server().log("/getMessage").size(), 2u);
    EXPECT_EQ(rows(), 5u);
    EXPECT_EQ(screen->getPictureRows().count(), 5u);
    EXPECT_NE(screen->getListView()->getParent(), nullptr);
}

TEST_F(MessageBoxLayerTest, AnEmptyInboxShowsOnlyItsPicture) {
    ASSERT_TRUE(server().control(R"({"op":"reset","seed_messages":false})")["ok"].GetBool());
    ASSERT_TRUE(logIn());
    MessageBoxLayer* screen = open();
    ASSERT_NE(screen->getEmptyListPicture(), nullptr);
    const Size area = screen->getContentLayer()->getContentSize();
    EXPECT_EQ(screen->getEmptyListPicture()->getPosition(), Vec2(area.width / 2, area.height / 2 + 40));
    EXPECT_EQ(screen->getListView()->getParent(), nullptr);
    // Switches the seeded messages back on, because the other tests count on four of them.
    server().control(R"({"op":"reset","seed_messages":true})");
}

TEST_F(MessageBoxLayerTest, APictureForARowTheListNoLongerHasIsOnlyCached) {
    MessageBoxLayer* screen = open();
    RefPtr<Texture2D> texture = TextureCache::getInstance()->addImage("btn_11.png");
    ASSERT_TRUE(texture);
    // With four rows the valid indices are 0 to 3, so these are one below, one past the end and
    // far outside. The connection's tag tells the screen which row asked for the picture.
    for (int row : {-1, 4, 40}) {
        const std::string url = "https://pictures.example/" + std::to_string(row) + ".png";
        ImageConnection* late = ImageConnection::create(url.c_str());
        late->setTag(row);
        screen->imageConnectionDidFinishLoadingWithTexture(texture.get(), late);
        EXPECT_EQ(profile()->getImageCacheDict()->objectForKey(url), texture.get());
    }
    ImageConnection* current = ImageConnection::create("https://pictures.example/row1.png");
    current->setTag(1);
    screen->imageConnectionDidFinishLoadingWithTexture(texture.get(), current);
    EXPECT_EQ(screen->getPictureRows().at(1)->getTexture(), texture.get());
}

TEST_F(MessageBoxLayerTest, BackLeadsWhereThePushFromValueSays) {
    enum class Leads { FriendRanking, ItemSelection, WorldRanking };
    struct Case {
        int pushFrom;
        Leads leads;
    };
    // The raw numbers are cast, so values are covered whatever their names: 1 leads to the item
    // selection, 4 to the world ranking, and 0, 2 and 3 to the friends' ranking.
    for (const Case& c : {Case{0, Leads::FriendRanking}, Case{1, Leads::ItemSelection}, Case{2, Leads::FriendRanking},
                          Case{3, Leads::FriendRanking}, Case{4, Leads::WorldRanking}}) {
        SCOPED_TRACE(c.pushFrom);
        MessageBoxLayer* screen = open(static_cast<MessageBoxLayerPushFromLayer>(c.pushFrom));
        testing_support::TouchDriver::tapCentreOf(screen->getBackButton());
        // The tap replaces the screen during the following passes, so the current screen is looked
        // up after them and `screen` is not used again.
        step(2);
        Node* shown = currentScreen();
        if (c.leads == Leads::ItemSelection) {
            auto* items = dynamic_cast<BuyItemLayer*>(shown);
            ASSERT_NE(items, nullptr);
            EXPECT_EQ(items->getPushFromLayer(), kBuyItemLayerPushFromGetFriendLayer);
        } else if (c.leads == Leads::WorldRanking) {
            EXPECT_NE(dynamic_cast<WorldRankListLayer*>(shown), nullptr);
        } else {
            auto* ranking = dynamic_cast<GetFriendLayer*>(shown);
            ASSERT_NE(ranking, nullptr);
            EXPECT_TRUE(ranking->getAnimateIn());
            EXPECT_TRUE(ranking->getAnimateCoinBar());
        }
    }
}

}  // namespace
