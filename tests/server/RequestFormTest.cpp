/*
 * Pins the exact text of the form bodies for the game server, from the encoding of one value up to
 * whole operations. Most tests give sampleValues() and arguments to GameServerOperations, which
 * fills a RequestForm, and then compare its bodyText() or the names that fieldNames() takes from
 * its pairs. Order counts, so a moved field fails even when its value is right. The local time
 * tests fix the process-wide wall clock, and one also changes the TZ variable, so both must be
 * undone before other tests run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Clock.h"
#include "server/GameServerOperations.h"
#include "server/JSONManager.h"
#include "server/RequestForm.h"

namespace {

// The local time holds a space and colons, so encoding shows in login bodies. The other values
// consist of unreserved characters and appear there unchanged.
FormValues sampleValues() {
    FormValues values;
    values.apiUser = "velto_plimbo";
    values.apiPassword = "pw345678";
    values.device = "android";
    values.requestLanguage = "en";
    values.versionNumber = "1.97";
    values.deviceId = "dev-1";
    values.localTime = "2024-05-01 09:30:05";
    return values;
}

std::vector<std::string> fieldNames(const RequestForm& form) {
    std::vector<std::string> names;
    for (const auto& [prefix, value] : form.pairs()) {
        // A pair stores its prefix with the separators: "&userId=" loses its ampersand here and
        // its last character below, giving "userId". The first pair has no ampersand, hence the
        // condition. The last character is dropped unseen, so a prefix must end in an equals sign.
        std::string name = prefix.substr(prefix[0] == '&' ? 1 : 0);
        names.push_back(name.substr(0, name.size() - 1));
    }
    return names;
}

}  // namespace

TEST(PercentEncoding, KeepsTheUnreservedSetAndEncodesEveryOtherByteInUpperCaseHex) {
    // A space becomes %20, not a plus sign, and a real plus becomes %2B. Encoding goes by bytes,
    // so é, two bytes in UTF-8, gives two escapes. The zero-byte row passes its length of 3,
    // because a string built from the literal alone would stop after "a". The byte 0xFF is
    // negative where char is signed, so that row fails unless the encoder treats bytes as
    // unsigned.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"&=+%:", "%26%3D%2B%25%3A"},
        {"{4:1,6:2}", "%7B4%3A1%2C6%3A2%7D"},
        {"{}", "%7B%7D"},
        {"/?#[]@!$'()*;\"<>\\^`|", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%3B%22%3C%3E%5C%5E%60%7C"},
        {"\xC3\xA9", "%C3%A9"},                  // é in UTF-8
        {"\xE3\x81\x82", "%E3%81%82"},           // あ in UTF-8
        {std::string("a\0b", 3), "a%00b"},       // a zero byte inside a value
        {"\x7F\xFF\n\r\t", "%7F%FF%0A%0D%09"},
    };
    for (const auto& [value, encoded] : cases) {
        EXPECT_EQ(RequestForm::percentEncode(value), encoded) << "value: " << value;
    }
}

// The ampersand and equals sign of a prefix separate fields and must stay raw, while the same
// characters inside the value "a&b=c" are data and become a%26b%3Dc. An empty value keeps its name
// and equals sign.
TEST(RequestForm, FirstPrefixHasNoAmpersandAndPrefixesAreNeverEncoded) {
    RequestForm form;
    form.add("api_user", "velto plimbo");
    form.add("api_pass", "a&b=c");
    form.add("userId", "");
    EXPECT_EQ(form.bodyText(), "api_user=velto%20plimbo&api_pass=a%26b%3Dc&userId=");
    EXPECT_EQ(JSONManager::getParameterStringWithDict(form), form.bodyText());
}

// No arguments are passed, so names and order alone are compared, and argument fields must appear
// even without a value. Login built this way is the guest form, without accessToken and
// expiredDate.
TEST(GameServerOperations, EveryOperationHasItsPathAndFieldsInOrder) {
    struct Case {
        RequestKind kind;
        const char* path;
        std::vector<std::string> fields;
    };
    const std::vector<std::string> head = {"api_user", "api_pass"};
    auto withHead = [&head](std::vector<std::string> rest) {
        // Works on a copy, so the fields of one row do not pile up in the next.
        std::vector<std::string> all = head;
        all.insert(all.end(), rest.begin(), rest.end());
        return all;
    };
    const std::vector<Case> cases = {
        {RequestKind::ResumeGame, "/resumeGame", withHead({"device", "userId", "lang", "versionNum"})},
        {RequestKind::Login, "/gameLogin", withHead({"device", "local_time", "udid", "lang", "versionNum"})},
        {RequestKind::LikeAndRate, "/likeAndRate", withHead({"device", "userId", "isLike", "lang"})},
        {RequestKind::GetFriendList, "/getFbFriendList", withHead({"device", "userId", "lang"})},
        {RequestKind::GetWorldRankList, "/getWorldRank", withHead({"device", "userId", "lang"})},
        {RequestKind::GetInviteFriendList, "/getInviteFriendList", withHead({"device", "userId", "lang"})},
        {RequestKind::PlayGame, "/playGame", withHead({"device", "userId", "heart", "cgdList", "lang"})},
        {RequestKind::UploadScore, "/uploadScore",
         withHead({"device", "userId", "score", "exp", "level", "gem", "gold", "heart", "lang"})},
        {RequestKind::GetMessageBox, "/getMessage", withHead({"device", "userId", "lang"})},
        {RequestKind::RequestHeart, "/requestHeart", withHead({"device", "userId", "receiverId", "lang"})},
        {RequestKind::GiveHeart, "/giveHeart", withHead({"device", "userId", "receiverId", "lang"})},
        {RequestKind::ReadMessage, "/readMessage",
         withHead({"device", "userId", "msgType", "msgId", "bonusId", "heart", "gem", "gold", "lang"})},
        {RequestKind::GetPurchaseItemList, "/getPurchaseItemList", withHead({"userId", "device", "lang"})},
        {RequestKind::BuyPurchaseItem, "/buyPurchaseItem",
         withHead({"device", "userId", "purchaseId", "gem", "gold", "lang"})},
        {RequestKind::BuyHeart, "/buyHeart", withHead({"device", "userId", "heart", "gem", "lang"})},
        {RequestKind::GetCGDList, "/getCgdItemList", withHead({"device", "userId", "lang"})},
        {RequestKind::BuyConsumableGoods, "/buyCgdItem",
         withHead({"device", "userId", "cgdId", "cgdQuantity", "gem", "gold", "lang"})},
        {RequestKind::GetRequestHeartList, "/getRequestHeartList", withHead({"device", "userId", "lang"})},
    };
    // A new kind that raises the count without a row here stops the test before the loop.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(kRequestKindCount));
    for (const Case& c : cases) {
        // Adds the path to failure messages, which would otherwise point at the same lines for
        // each row.
        SCOPED_TRACE(c.path);
        EXPECT_STREQ(GameServerOperations::path(c.kind), c.path);
        EXPECT_EQ(fieldNames(GameServerOperations::buildForm(c.kind, sampleValues(), {})), c.fields);
    }
}

// Arguments are placed by position. For ReadMessage the seven run from userId "u7" to gold "300",
// while device and lang come from the sample values and use up no argument.
TEST(GameServerOperations, ArgumentsFillTheirFieldsInOrderAndCommonValuesComeFromTheirSources) {
    RequestForm form =
        GameServerOperations::buildForm(RequestKind::ReadMessage, sampleValues(), {"u7", "1", "m9", "b0", "4", "20", "300"});
    EXPECT_EQ(form.bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=u7&msgType=1&msgId=m9&bonusId=b0"
              "&heart=4&gem=20&gold=300&lang=en");
    EXPECT_EQ(GameServerOperations::buildForm(RequestKind::ResumeGame, sampleValues(), {"u7"}).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=u7&lang=en&versionNum=1.97");
}

TEST(GameServerOperations, FriendListForUserTwelveInEnglish) {
    EXPECT_EQ(GameServerOperations::buildForm(RequestKind::GetFriendList, sampleValues(), {"12"}).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=12&lang=en");
}

TEST(GameServerOperations, PlayGameSendsTheItemListEncoded) {
    // An empty item list is still the two characters {}, sent as %7B%7D and not as an empty field.
    EXPECT_EQ(GameServerOperations::buildForm(RequestKind::PlayGame, sampleValues(), {"5", "4", "{}"}).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=5&heart=4&cgdList=%7B%7D&lang=en");
    EXPECT_EQ(
        GameServerOperations::buildForm(RequestKind::PlayGame, sampleValues(), {"5", "4", "{4:1,6:2}"}).bodyText(),
        "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=5&heart=4&cgdList=%7B4%3A1%2C6%3A2%7D"
        "&lang=en");
}

TEST(GameServerOperations, EmptyAndMissingValuesAreSentEmpty) {
    FormValues unsupplied = sampleValues();
    unsupplied.requestLanguage.clear();
    unsupplied.versionNumber.clear();
    EXPECT_EQ(GameServerOperations::buildForm(RequestKind::ResumeGame, unsupplied, {""}).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=&lang=&versionNum=");
    // GiveHeart has two argument fields but gets one argument: "3" goes to userId, receiverId is
    // sent empty, and lang still receives "en" because nothing shifts.
    EXPECT_EQ(GameServerOperations::buildForm(RequestKind::GiveHeart, sampleValues(), {"3"}).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&userId=3&receiverId=&lang=en");
}

TEST(GameServerOperations, GuestLoginEndsWithVersionAndSocialLoginAddsTokenThenExpiry) {
    // A null token selects the guest form, which stops at versionNum.
    EXPECT_EQ(GameServerOperations::buildLoginForm(sampleValues(), nullptr, nullptr).bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&local_time=2024-05-01%2009%3A30%3A05"
              "&udid=dev-1&lang=en&versionNum=1.97");
    EXPECT_EQ(GameServerOperations::buildLoginForm(sampleValues(), "tok+en/1", "2024-06-01").bodyText(),
              "api_user=velto_plimbo&api_pass=pw345678&device=android&local_time=2024-05-01%2009%3A30%3A05"
              "&udid=dev-1&lang=en&versionNum=1.97&accessToken=tok%2Ben%2F1&expiredDate=2024-06-01");
    // With a token but a null expiry, the form still ends with the expiredDate field.
    EXPECT_EQ(fieldNames(GameServerOperations::buildLoginForm(sampleValues(), "t", nullptr)).back(), "expiredDate");
}

class LocalTimeTest : public ::testing::Test {
protected:
    // The clock source is shared by the whole process. TearDown runs even after a failed check, so
    // the fixed time does not reach later tests.
    void TearDown() override { engine::WallClock::setSource(nullptr); }
};

// mktime reads the fields in the machine's own zone and getLocalTime() writes them in the same
// zone, so the expected text does not depend on where the test runs.
TEST_F(LocalTimeTest, IsTheWallClockInLocalTimeWithSecondsAndZeroFill) {
    std::tm local{};
    local.tm_year = 2024 - 1900;
    // Months count from 0, so 4 is May; years count from 1900.
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 9;
    local.tm_min = 30;
    local.tm_sec = 5;
    // Lets mktime work out whether daylight saving applies. With 0, a zone that observes it in May
    // would give 10:30 instead of 09:30.
    local.tm_isdst = -1;
    engine::WallClock::setFixed(std::mktime(&local));
    EXPECT_EQ(JSONManager::getLocalTime(), "2024-05-01 09:30:05");
    EXPECT_EQ(RequestForm::percentEncode(JSONManager::getLocalTime()), "2024-05-01%2009%3A30%3A05");
}

TEST_F(LocalTimeTest, FollowsTheDeviceTimeZone) {
    const char* savedZone = std::getenv("TZ");
    // Copied because setenv may invalidate the text that getenv points to. Afterwards savedZone
    // only tells whether the variable was set.
    std::string saved = savedZone ? savedZone : "";
    // The sign in a POSIX TZ string is reversed: JST-9 is nine hours ahead of UTC.
    setenv("TZ", "JST-9", 1);
    // Makes the C library read the changed TZ; setenv alone does not promise that.
    tzset();
    std::tm utc{};
    utc.tm_year = 2024 - 1900;
    utc.tm_mon = 11;
    utc.tm_mday = 31;
    utc.tm_hour = 20;
    utc.tm_min = 0;
    utc.tm_sec = 7;
    // timegm takes the fields as UTC, whatever TZ says. 20:00:07 on 31 December 2024 plus nine
    // hours is 05:00:07 on 1 January 2025, so day, month and year all roll over.
    engine::WallClock::setFixed(timegm(&utc));
    std::string text = JSONManager::getLocalTime();
    // The zone is put back before the comparison, once the text has been taken. A variable that
    // was unset is removed, since an empty TZ is not the same as none.
    if (savedZone) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    EXPECT_EQ(text, "2025-01-01 05:00:07");
}

// The sample values and the operation cases repeat this text for the device field, so a change
// here has to reach them too.
TEST(JSONManagerValues, DeviceIsAndroid) { EXPECT_EQ(JSONManager::getCurrentDevice(), "android"); }
