/*
 * Carries one heart from request to receipt through the screens' own buttons, switching the
 * profile between two accounts of one server. The server holds the state between steps, since the
 * local caches are dropped at each switch: the ask made in the first step is the row pressed in
 * the second, and the heart sent there is the row pressed in the third. The steps therefore only
 * work in this order. Each one finds its row by the record's fields, and that index is also the
 * button's tag.
 */
#include <gtest/gtest.h>

#include <string>

#include "BuildSettings.h"
#include "SocialFixture.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/input/MenuItem.h"
#include "server/AnswerFields.h"
#include "server/RequestCommonValues.h"
#include "social/AskFriendHeartLayer.h"
#include "social/MessageBoxLayer.h"

using namespace engine;

namespace {

// Two guests on one stand-in server, friends of each other, taking turns on this device.
class TwoPlayersTest : public social_testing::SocialFixture {
protected:
    // The ids follow the order of the logins in SetUp: the fixture's guest comes first, the second
    // device's guest next.
    static constexpr const char* kAsker = "10001";
    static constexpr const char* kGiver = "10002";

    void SetUp() override {
        SocialFixture::SetUp();
        // The second player logs in from a device of their own.
        RequestCommonValues::setForTesting(RequestCommonValues::Values{
            build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword,
            server_testing::kCommonLanguage, server_testing::kCommonVersion, "second device"});
        server_testing::RecordingDelegate login;
        ASSERT_TRUE(loginAsGuest(login));
        // From here on both players' requests go out with the first device's values; who is
        // playing is decided by the profile's user id.
        RequestCommonValues::setForTesting(RequestCommonValues::Values{
            build_settings::kGameServerApiUser, build_settings::kGameServerApiPassword,
            server_testing::kCommonLanguage, server_testing::kCommonVersion, server_testing::kCommonDeviceId});
        ASSERT_TRUE(server().control(R"({"op":"make_friends","userId":"10001","friendId":"10002"})")["ok"].GetBool());
    }

    // The device now plays as `userId`, with nothing cached from the other player.
    static void playAs(const char* userId, int hearts) {
        profile()->destroyAllCache();
        profile()->setUserID(userId);
        profile()->setLife(hearts);
    }

    // The index of the first record in `list` whose `key` is `value`, or -1.
    static int rowWhere(Array* list, const char* key, const std::string& value, int msgType = -1) {
        // A null list gives -1, like a list without a match. The type is compared only when it is
        // 0 or more, so the default -1 accepts every type while 0 still works as a filter.
        for (std::size_t i = 0; list && i < list->count(); ++i) {
            auto* record = list->objectAtIndexAs<Dictionary>(i);
            if (AnswerFields::textValue(record, key) != value) continue;
            if (msgType >= 0 && AnswerFields::intValue(record, "msgtype") != msgType) continue;
            return static_cast<int>(i);
        }
        return -1;
    }

    int serverHearts(const char* userId) {
        return server().control(std::string(R"({"op":"state","userId":")") + userId + "\"}")["player"]["heart"].GetInt();
    }
};

TEST_F(TwoPlayersTest, OneAsksTheOtherSendsAndTheFirstsHeartsGrow) {
    playAs(kAsker, 2);
    cacheLists();
    AskFriendHeartLayer* asking = showAndWait(AskFriendHeartLayer::create(true, false));
    const int giverRow = rowWhere(profile()->getAskFriendListArray(), "id", kGiver);
    ASSERT_GE(giverRow, 0) << "friends list each other";
    scrollToRow(asking->getListView(), asking->getRowMenu(), giverRow);
    press(asking->getRowMenu(), giverRow);
    EXPECT_FALSE(dynamic_cast<MenuItem*>(asking->getRowMenu()->getChildByTag(giverRow))->isEnabled());

    playAs(kGiver, 5);
    MessageBoxLayer* giving = showAndWait(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    const int askRow = rowWhere(profile()->getMessageBoxArray(), "senderid", kAsker, 0);
    ASSERT_GE(askRow, 0) << "the ask shows in the other player's message box";
    scrollToRow(giving->getListView(), giving->getRowMenu(), askRow);
    press(giving->getRowMenu(), askRow);
    EXPECT_EQ(lastField("/readMessage", "heart"), "5") << "sending a heart costs none";
    closeBox(giving, giving);

    playAs(kAsker, 2);
    MessageBoxLayer* receiving = showAndWait(MessageBoxLayer::create(kMessageBoxFromFriendRanking));
    // Type 4 is the heart that was sent, where the ask looked for above had type 0.
    const int heartRow = rowWhere(profile()->getMessageBoxArray(), "senderid", kGiver, 4);
    ASSERT_GE(heartRow, 0) << "the heart comes back as a message";
    scrollToRow(receiving->getListView(), receiving->getRowMenu(), heartRow);
    press(receiving->getRowMenu(), heartRow);
    // The 2 hearts set above and the one received make 3, on the device and on the server alike.
    // The message also leaves the cached list, so rowWhere() finds nothing.
    EXPECT_EQ(profile()->getLife(), 3);
    EXPECT_EQ(serverHearts(kAsker), 3);
    EXPECT_EQ(rowWhere(profile()->getMessageBoxArray(), "senderid", kGiver, 4), -1);
}

}  // namespace
