#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ContainerText.h"
#include "engine/base/Ref.h"
#include "server/AnswerReader.h"

using server_testing::containerText;

namespace {

// --- answer fragments and the records they become ---

std::string friendJson(const std::string& id, int score) {
    // The id is worked into several fields so that a mix-up shows: for id "1" the userId is "1",
    // the id is "fb1", the name is "N1" and the picture ends in "1.png".
    return R"({"userId":")" + id + R"(","id":"fb)" + id + R"(","name":"N)" + id +
           R"(","friendPicture":"https://p/)" + id + R"(.png","score":)" + std::to_string(score) +
           R"(,"highScore":99,"level":3,"rank":2,"msgStatus":1})";
}

std::string friendText(const std::string& id, int score) {
    // Must stay in step with friendJson. The JSON userId comes out as id and the JSON id as fbid,
    // keys are in lower case and alphabetical order, texts are quoted and integers are bare.
    return "{fbid:\"fb" + id + "\",highscore:99,id:\"" + id + "\",image:\"https://p/" + id +
           ".png\",level:3,msgstatus:1,name:\"N" + id + "\",rank:2,score:" + std::to_string(score) + "}";
}

const std::string kMessageJson =
    R"({"msgType":1,"msgId":"m1","senderId":"s1","senderName":"Sue","senderImage":"https://p/s.png",)"
    R"("bonusId":"0","heart":1,"gem":-1,"gold":-1,"cgdId":"0","bonusNameEn":"","msgDate":"2024-05-01 09:00:00",)"
    R"("msgEn":"A heart for you"})";
// The same message as a record. The -1 and the empty text are kept as values, not dropped as if
// they were absent.
const std::string kMessageText =
    R"({bonusid:"0",bonusnameen:"",cgdid:"0",gem:-1,gold:-1,heart:1,msgdate:"2024-05-01 09:00:00",)"
    R"(msgen:"A heart for you",msgid:"m1",msgtype:1,senderid:"s1",senderimage:"https://p/s.png",sendername:"Sue"})";

const std::string kPurchaseJson =
    R"({"purchaseId":"1","gold":0,"gem":10,"inAppPurchaseId":"jp.gem10","price":"0.99","fileName":"g.png",)"
    R"("nameEn":"Gems","nameTc":"TC","purchaseStatus":1})";
// The price is quoted here and in the JSON: a pack's price is text on both sides.
const std::string kPurchaseText =
    R"({filename:"g.png",gem:10,gold:0,inapppurchaseid:"jp.gem10",nameen:"Gems",nametc:"TC",price:"0.99",)"
    R"(purchaseid:"1",purchasestatus:1})";

// The price is inserted without quotes, so a caller can pass any JSON value: 0.99 gives a number,
// while a price that brings its own quotes gives a text.
std::string consumableJson(const std::string& price) {
    return R"({"cgdId":"7","gold":0,"gem":3,"price":)" + price +
           R"(,"fileName":"i.png","nameEn":"Clock","descriptionEn":"More time","cgdStatus":1,"quantity":2})";
}
// Takes the price as it should come out, since it can differ from what was sent: 0.5 is sent and
// "0.50" is expected.
std::string consumableText(const std::string& priceText) {
    return R"({cgdid:"7",cgdstatus:1,descriptionen:"More time",filename:"i.png",gem:3,gold:0,nameen:"Clock",price:")" +
           priceText + R"(",quantity:2})";
}

const std::string kInviteJson =
    R"({"userId":"u9","id":"fb9","name":"Ivy","friendPicture":"","score":0,"highScore":0,"level":1,"rank":0,"msgStatus":0})";
// Has no id although the JSON carries the userId "u9", which shows that this record format leaves
// the user id out.
const std::string kInviteText =
    R"({fbid:"fb9",highscore:0,image:"",level:1,msgstatus:0,name:"Ivy",rank:0,score:0})";

// Carries an exp that the expected resume texts lack, so the resume cases also show that fields
// outside their own set are left out.
const std::string kResumeUserInfo =
    R"({"countdown":"120","systemTime":"2024-05-01 09:30:05","timeInterval":-4,"heart":3,"version":"1.98",)"
    R"("popup":1,"leaveDate":"2024-04-30 22:00:00","exp":77})";

// Carries a leaveDate that the expected login text lacks, the counterpart of the exp in the resume
// data.
const std::string kLoginUserInfo =
    R"({"exp":77,"systemTime":"2024-05-01 09:30:05","countdown":"120","timeInterval":-4,"level":5,"heart":3,)"
    R"("userId":"10001","score":1200,"version":"1.98","popup":0,"highScore":5000,"gold":1000,"gem":20,)"
    R"("leaveDate":"2024-04-30 22:00:00"})";

const std::string kDailyBonus = R"({"dailyId":"3","gold":200,"gem":0,"cgdId":"0"})";
// Has no braces, so that it can be joined with other fields inside one expected dictionary. What
// follows must sort after "dbid" to match the key order of the text.
const std::string kDailyBonusText = R"(dbcgdid:"0",dbgem:0,dbgold:200,dbid:"3")";

// Closes the object itself, so rest is either empty or starts with a comma: ok(",\"a\":1") gives
// status, message and then a.
std::string ok(const std::string& rest) { return R"({"status":1,"message":"ok")" + rest + "}"; }

// One row: an answer body and the text expected of each container read from it. The default "null"
// stands for a container that is not set, so a row names only what it expects to be there. When
// readable is false the texts are not compared.
struct ReadCase {
    const char* name;
    // Decides which list, fields and refusal form the reader applies to the body.
    RequestKind kind;
    std::string body;
    bool readable;
    // The text of the dictionary, or of the record list if there is no dictionary.
    std::string first = "null";
    std::string message = "null";
    std::string system = "null";
    std::string messages = "null";
};

// The ASSERT below leaves only this helper, so a table's loop goes on with its next row after a
// failure. The trace adds the row's name to each failure message.
void expectReads(const ReadCase& c) {
    SCOPED_TRACE(c.name);
    AnswerContents contents = AnswerReader::read(c.kind, c.body.data(), c.body.size());
    ASSERT_EQ(contents.readable, c.readable) << c.body;
    if (!c.readable) {
        // An answer that fails halfway, say at its second record, must not hand out the parts read
        // before the failure.
        EXPECT_FALSE(contents.dictionary || contents.records || contents.system || contents.messages ||
                     contents.message);
        return;
    }
    // The two containers have different types, so the cast gives both branches the common base
    // pointer. With neither set, the result is null and matches "null".
    const engine::Ref* first = contents.dictionary ? static_cast<const engine::Ref*>(contents.dictionary.get())
                                                   : contents.records.get();
    EXPECT_EQ(containerText(first), c.first);
    EXPECT_EQ(containerText(contents.message.get()), c.message);
    EXPECT_EQ(containerText(contents.system.get()), c.system);
    EXPECT_EQ(containerText(contents.messages.get()), c.messages);
}

class AnswerReaderTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so objects left in the shared pool by one test do not pile
    // up into the next.
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
};

// Builds the list once, on first use, by casting 0 to kRequestKindCount - 1. This relies on the
// enumerators being numbered from 0 without gaps; a kind added within that range is covered by the
// tests that use this list.
const std::vector<RequestKind>& allKinds() {
    static const std::vector<RequestKind> kinds = [] {
        std::vector<RequestKind> all;
        for (int k = 0; k < kRequestKindCount; ++k) all.push_back(static_cast<RequestKind>(k));
        return all;
    }();
    return kinds;
}

}  // namespace

TEST_F(AnswerReaderTest, AnswersThatAreNotAnObjectWithAnIntegerStatusAreBadForEveryKind) {
    // The rows go from no JSON at all, through JSON that is not an object, to a status of the
    // wrong form. 1.0 and 1e0 equal 1 but are written as reals, and 2147483648 is one more than a
    // 32-bit int holds. The last body needs its length of 28, one zero byte and 27 characters,
    // because the string would otherwise be built empty.
    const std::vector<std::string> bodies = {
        "",
        "not json",
        "<html><body>Bad gateway</body></html>",
        "[{\"status\":1,\"message\":\"ok\"}]",
        "null",
        "1",
        "\"status\"",
        "{}",
        "{\"message\":\"ok\"}",
        "{\"status\":\"1\",\"message\":\"ok\"}",
        "{\"status\":1.0,\"message\":\"ok\"}",
        "{\"status\":1e0,\"message\":\"ok\"}",
        "{\"status\":true,\"message\":\"ok\"}",
        "{\"status\":null,\"message\":\"ok\"}",
        "{\"status\":2147483648,\"message\":\"ok\"}",
        "{\"status\":1,\"message\":\"ok\"",
        "{\"status\":1,\"message\":\"ok\"} trailing",
        "{\"status\":1,\"message\":\"ok\"}{}",
        std::string("\0{\"status\":1,\"message\":\"ok\"}", 28),
    };
    // The status rule comes before anything that differs by kind, so each body is tried with each
    // kind.
    for (RequestKind kind : allKinds()) {
        for (const std::string& body : bodies) {
            AnswerContents contents = AnswerReader::read(kind, body.data(), body.size());
            EXPECT_FALSE(contents.readable) << "kind " << static_cast<int>(kind) << ": " << body;
        }
    }
}

TEST_F(AnswerReaderTest, TheTextEndsAtTheFirstZeroByte) {
    // The length 25 counts the zero byte and the 24 characters after it; without it the
    // constructor would stop at the zero and add nothing. The same kind of trailing text without a
    // zero byte makes an answer bad.
    std::string body = ok("") + std::string("\0garbage that is not JSON", 25);
    AnswerContents contents = AnswerReader::read(RequestKind::GiveHeart, body.data(), body.size());
    ASSERT_TRUE(contents.readable);
    // This kind of answer gives its status as the text "1", not as a number.
    EXPECT_EQ(containerText(contents.dictionary.get()), R"({message:"ok",status:"1"})");
}

TEST_F(AnswerReaderTest, DeeplyNestedIgnoredValuesNeitherCrashNorMatter) {
    // Far deeper than a recursive parser's stack would survive.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The nested arrays are well formed and sit under a key the reader does not use, so the answer
    // must still be readable. The message is there because GiveHeart needs one.
    std::string body = R"({"status":1,"message":"ok","junk":)" + deep + "}";
    // A sample of answer shapes: the two profile kinds, a simple status and two lists.
    for (RequestKind kind : {RequestKind::ResumeGame, RequestKind::Login, RequestKind::GiveHeart,
                             RequestKind::GetFriendList, RequestKind::GetCGDList}) {
        AnswerContents contents = AnswerReader::read(kind, body.data(), body.size());
        EXPECT_TRUE(contents.readable) << static_cast<int>(kind);
    }
    // A second brace stands where a key must come, so this is not JSON, and it has to be reported
    // as bad, not crash the reader.
    std::string unclosed = std::string(100000, '{');
    EXPECT_FALSE(AnswerReader::read(RequestKind::Login, unclosed.data(), unclosed.size()).readable);
}

TEST_F(AnswerReaderTest, ProfileAnswers) {
    // Resume and login share these rules: user info or a bonus that is not an object counts as
    // absent, but one that is an object must have its fields complete and of the right type. An
    // accepted answer needs no message. A refused one needs a text message; it leaves resume
    // without a dictionary and login with the status alone, here as a bare number. The level
    // 4294967296 is 2 to the power of 32, which would become 0 if it were cut to 32 bits, so the
    // answer must be bad instead.
    const std::vector<ReadCase> cases = {
        {"resume with only a status of 1", RequestKind::ResumeGame, R"({"status":1})", true, "{status:1}"},
        {"resume with user info and no daily bonus", RequestKind::ResumeGame,
         R"({"status":1,"message":"","userInfo":)" + kResumeUserInfo + "}", true,
         R"({countdown:"120",heart:3,leavedate:"2024-04-30 22:00:00",popup:1,status:1,)"
         R"(systemtime:"2024-05-01 09:30:05",timeinterval:-4,version:"1.98"})"},
        {"resume with user info and daily bonus", RequestKind::ResumeGame,
         R"({"status":1,"userInfo":)" + kResumeUserInfo + R"(,"dialyBonus":)" + kDailyBonus + "}", true,
         R"({countdown:"120",dbcgdid:"0",dbgem:0,dbgold:200,dbid:"3",heart:3,leavedate:"2024-04-30 22:00:00",)"
         R"(popup:1,status:1,systemtime:"2024-05-01 09:30:05",timeinterval:-4,version:"1.98"})"},
        {"resume bonus of day 0 means none is due", RequestKind::ResumeGame,
         R"({"status":1,"dialyBonus":{"dailyId":"0","gold":0,"gem":0,"cgdId":"0"}})", true,
         R"({dbcgdid:"0",dbgem:0,dbgold:0,dbid:"0",status:1})"},
        {"refused resume", RequestKind::ResumeGame, R"({"status":4,"message":"who?"})", true, "null",
         R"("who?")"},
        {"refused resume without a message", RequestKind::ResumeGame, R"({"status":4})", false},
        {"resume whose user info is not an object", RequestKind::ResumeGame,
         R"({"status":1,"userInfo":null,"dialyBonus":[1]})", true, "{status:1}"},
        {"resume user info missing a field", RequestKind::ResumeGame,
         R"({"status":1,"userInfo":{"countdown":"1","systemTime":"t","timeInterval":0,"heart":1,"version":"v","popup":0}})",
         false},
        {"resume time interval as text", RequestKind::ResumeGame,
         R"({"status":1,"userInfo":{"countdown":"1","systemTime":"t","timeInterval":"0","heart":1,"version":"v","popup":0,"leaveDate":""}})",
         false},
        {"resume countdown as a number", RequestKind::ResumeGame,
         R"({"status":1,"userInfo":{"countdown":1,"systemTime":"t","timeInterval":0,"heart":1,"version":"v","popup":0,"leaveDate":""}})",
         false},
        {"resume bonus coins as a real", RequestKind::ResumeGame,
         R"({"status":1,"dialyBonus":{"dailyId":"1","gold":1.5,"gem":0,"cgdId":"0"}})", false},
        {"login with everything", RequestKind::Login,
         R"({"status":1,"message":"","userInfo":)" + kLoginUserInfo + R"(,"dialyBonus":)" + kDailyBonus + "}",
         true,
         R"({countdown:"120",dbcgdid:"0",dbgem:0,dbgold:200,dbid:"3",exp:77,gem:20,gold:1000,heart:3,)"
         R"(highscore:5000,id:"10001",level:5,popup:0,score:1200,status:1,systemtime:"2024-05-01 09:30:05",)"
         R"(timeinterval:-4,version:"1.98"})"},
        {"login whose user info is null keeps the bonus", RequestKind::Login,
         R"({"status":1,"userInfo":null,"dialyBonus":)" + kDailyBonus + "}", true,
         "{" + kDailyBonusText + ",status:1}"},
        {"refused login keeps only the status", RequestKind::Login,
         R"({"status":2,"message":"bad credentials","userInfo":)" + kLoginUserInfo + "}", true, "{status:2}",
         R"("bad credentials")"},
        {"refused login with a negative status", RequestKind::Login, R"({"status":-3,"message":"no"})", true,
         "{status:-3}", R"("no")"},
        {"refused login with a message that is not text", RequestKind::Login, R"({"status":2,"message":7})",
         false},
        {"login user id as a number", RequestKind::Login,
         R"({"status":1,"userInfo":{"exp":1,"systemTime":"t","countdown":"1","timeInterval":0,"level":1,"heart":5,"userId":10001,"score":0,"version":"v","popup":0,"highScore":0,"gold":0,"gem":0}})",
         false},
        {"login level beyond 32 bits", RequestKind::Login,
         R"({"status":1,"userInfo":{"exp":1,"systemTime":"t","countdown":"1","timeInterval":0,"level":4294967296,"heart":5,"userId":"1","score":0,"version":"v","popup":0,"highScore":0,"gold":0,"gem":0}})",
         false},
        {"login with the smallest 32-bit integer", RequestKind::Login,
         R"({"status":1,"userInfo":{"exp":-2147483648,"systemTime":"t","countdown":"1","timeInterval":0,"level":1,"heart":5,"userId":"1","score":0,"version":"v","popup":0,"highScore":0,"gold":0,"gem":0}})",
         true,
         R"({countdown:"1",exp:-2147483648,gem:0,gold:0,heart:5,highscore:0,id:"1",level:1,popup:0,score:0,status:1,systemtime:"t",timeinterval:0,version:"v"})"},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST_F(AnswerReaderTest, SimpleStatusAnswersCarryTheStatusAsTextAndTheMessageWhateverTheStatus) {
    // For these kinds a refusal has the same form as an acceptance: the dictionary holds both
    // status and message, and the separate message stays unset.
    const RequestKind simpleKinds[] = {RequestKind::LikeAndRate,     RequestKind::PlayGame,
                                       RequestKind::UploadScore,     RequestKind::RequestHeart,
                                       RequestKind::GiveHeart,       RequestKind::ReadMessage,
                                       RequestKind::BuyPurchaseItem, RequestKind::BuyHeart,
                                       RequestKind::BuyConsumableGoods};
    for (RequestKind kind : simpleKinds) {
        // Built inside the loop because each row carries its kind. The message is required even
        // with a status of 1, unlike in the profile answers, but it may be empty.
        const std::vector<ReadCase> cases = {
            {"accepted", kind, R"({"status":1,"message":"thanks","extra":{"a":1}})", true,
             R"({message:"thanks",status:"1"})"},
            {"refused with 0", kind, R"({"status":0,"message":"no"})", true, R"({message:"no",status:"0"})"},
            {"refused with 3", kind, R"({"status":3,"message":"bad field"})", true,
             R"({message:"bad field",status:"3"})"},
            {"negative status keeps its sign", kind, R"({"status":-7,"message":""})", true,
             R"({message:"",status:"-7"})"},
            {"no message", kind, R"({"status":1})", false},
            {"message as a number", kind, R"({"status":1,"message":5})", false},
        };
        for (const ReadCase& c : cases) expectReads(c);
    }
}

TEST_F(AnswerReaderTest, ListAnswersOfEveryKindReadTheirOwnListAndRecordFormat) {
    // Each kind reads its own key, and some share one: world rank, invites and heart requests all
    // use fbFriendList, but invites apply a different record format. The last row gives a message
    // box a friend list, which counts as no list and so as an empty one, not as an error. The
    // world rank row puts a score of 5 before 50 to show that no sorting takes place.
    const std::vector<ReadCase> cases = {
        {"world rank", RequestKind::GetWorldRankList,
         ok(R"(,"fbFriendList":[)" + friendJson("1", 5) + "," + friendJson("2", 50) + "]"), true,
         "[" + friendText("1", 5) + "," + friendText("2", 50) + "]"},
        {"invite records never read a user id", RequestKind::GetInviteFriendList,
         ok(R"(,"fbFriendList":[)" + kInviteJson + "]"), true, "[" + kInviteText + "]"},
        {"message box", RequestKind::GetMessageBox, ok(R"(,"responseMsgList":[)" + kMessageJson + "]"), true,
         "[" + kMessageText + "]"},
        {"purchase items", RequestKind::GetPurchaseItemList, ok(R"(,"purchaseItemList":[)" + kPurchaseJson + "]"),
         true, "[" + kPurchaseText + "]"},
        {"consumable items", RequestKind::GetCGDList, ok(R"(,"cgdItemList":[)" + consumableJson("0.99") + "]"),
         true, "[" + consumableText("0.99") + "]"},
        {"heart-request list", RequestKind::GetRequestHeartList,
         ok(R"(,"fbFriendList":[)" + friendJson("3", 7) + "]"), true, "[" + friendText("3", 7) + "]"},
        {"a list under another kind's key is not read", RequestKind::GetMessageBox,
         ok(R"(,"fbFriendList":[)" + friendJson("1", 5) + "]"), true, "[]"},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST_F(AnswerReaderTest, ListShapes) {
    const RequestKind kind = RequestKind::GetWorldRankList;
    const std::vector<ReadCase> cases = {
        {"no list key", kind, R"({"status":1})", true, "[]"},
        {"list that is an object", kind, ok(R"(,"fbFriendList":{"a":1})"), true, "[]"},
        {"list that is text", kind, ok(R"(,"fbFriendList":"none")"), true, "[]"},
        {"elements that are not objects are skipped", kind,
         ok(R"(,"fbFriendList":[3,)" + friendJson("1", 5) + R"(,"x",null,[],true])"), true,
         "[" + friendText("1", 5) + "]"},
        {"server order is kept even when unsorted", kind,
         ok(R"(,"fbFriendList":[)" + friendJson("1", 5) + "," + friendJson("2", 50) + "," + friendJson("3", 7) +
            "]"),
         true, "[" + friendText("1", 5) + "," + friendText("2", 50) + "," + friendText("3", 7) + "]"},
        {"refused", kind, R"({"status":3,"message":"refused"})", true, "[3]", R"("refused")"},
        {"refused without a message", kind, R"({"status":3})", false},
        {"a record missing a field spoils the answer", kind,
         ok(R"(,"fbFriendList":[)" + friendJson("1", 5) + R"(,{"userId":"2"}])"), false},
        {"a record with a text score spoils the answer", kind,
         ok(R"(,"fbFriendList":[{"userId":"1","id":"f","name":"n","friendPicture":"","score":"5","highScore":0,"level":1,"rank":1,"msgStatus":0}])"),
         false},
        {"extra keys in a record are ignored", kind,
         ok(R"(,"fbFriendList":[{"extra":[1,2],"userId":"1","id":"f","name":"n","friendPicture":"","score":5,"highScore":0,"level":1,"rank":1,"msgStatus":0,"more":null}])"),
         true, R"([{fbid:"f",highscore:0,id:"1",image:"",level:1,msgstatus:0,name:"n",rank:1,score:5}])"},
        {"texts keep escapes and UTF-8", kind,
         ok(R"(,"fbFriendList":[{"userId":"1","id":"f","name":"\u00e9\u3042 \"q\"","friendPicture":"","score":5,"highScore":0,"level":1,"rank":1,"msgStatus":0}])"),
         true,
         "[{fbid:\"f\",highscore:0,id:\"1\",image:\"\",level:1,msgstatus:0,name:\"\xC3\xA9\xE3\x81\x82 \"q\"\","
         "rank:1,score:5}]"},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST_F(AnswerReaderTest, PricesAreTextInPacksAndTwoDecimalNumbersInItems) {
    const std::vector<ReadCase> cases = {
        {"integer item price", RequestKind::GetCGDList, ok(R"(,"cgdItemList":[)" + consumableJson("100") + "]"),
         true, "[" + consumableText("100.00") + "]"},
        {"real item price", RequestKind::GetCGDList, ok(R"(,"cgdItemList":[)" + consumableJson("0.5") + "]"), true,
         "[" + consumableText("0.50") + "]"},
        {"negative item price", RequestKind::GetCGDList, ok(R"(,"cgdItemList":[)" + consumableJson("-1.5") + "]"),
         true, "[" + consumableText("-1.50") + "]"},
        {"large integer item price", RequestKind::GetCGDList,
         ok(R"(,"cgdItemList":[)" + consumableJson("10000000000") + "]"), true,
         "[" + consumableText("10000000000.00") + "]"},
        {"item price as text", RequestKind::GetCGDList, ok(R"(,"cgdItemList":[)" + consumableJson("\"0.99\"") + "]"),
         false},
        {"item price too large for its text", RequestKind::GetCGDList,
         ok(R"(,"cgdItemList":[)" + consumableJson("1e40") + "]"), false},
        // The edge of the text: 31 characters are read, 32 are not, the sign counting too.
        {"item price of the longest text", RequestKind::GetCGDList,
         ok(R"(,"cgdItemList":[)" + consumableJson("1e28") + "]"), true,
         "[" + consumableText("9999999999999999583119736832.00") + "]"},
        {"item price one character too long", RequestKind::GetCGDList,
         ok(R"(,"cgdItemList":[)" + consumableJson("1e29") + "]"), false},
        {"negative item price one character too long", RequestKind::GetCGDList,
         ok(R"(,"cgdItemList":[)" + consumableJson("-1e28") + "]"), false},
        {"pack price as a number", RequestKind::GetPurchaseItemList,
         ok(R"(,"purchaseItemList":[{"purchaseId":"1","gold":0,"gem":10,"inAppPurchaseId":"x","price":0.99,"fileName":"","nameEn":"","nameTc":"","purchaseStatus":1}])"),
         false},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST_F(AnswerReaderTest, FriendListSortsBySystemValuesAndMessages) {
    const RequestKind kind = RequestKind::GetFriendList;
    const std::vector<ReadCase> cases = {
        {"equal scores end in reverse answer order", kind,
         ok(R"(,"fbFriendList":[)" + friendJson("a", 10) + "," + friendJson("b", 30) + "," + friendJson("c", 20) +
            "," + friendJson("d", 30) + "]"),
         true,
         "[" + friendText("d", 30) + "," + friendText("b", 30) + "," + friendText("c", 20) + "," +
             friendText("a", 10) + "]",
         "null", "{}", "[]"},
        {"highest first over the whole 32-bit range, negative scores last", kind,
         ok(R"(,"fbFriendList":[)" + friendJson("a", 5) + "," + friendJson("b", -3) + "," +
            friendJson("c", 2147483647) + "," + friendJson("d", -2147483647 - 1) + "," + friendJson("e", 0) + "," +
            friendJson("f", -3) + "]"),
         true,
         "[" + friendText("c", 2147483647) + "," + friendText("a", 5) + "," + friendText("e", 0) + "," +
             friendText("f", -3) + "," + friendText("b", -3) + "," + friendText("d", -2147483647 - 1) + "]",
         "null", "{}", "[]"},
        {"one friend and no system", kind, ok(R"(,"fbFriendList":[)" + friendJson("a", 1) + "]"), true,
         "[" + friendText("a", 1) + "]", "null", "{}", "[]"},
        {"system values and messages", kind,
         ok(R"(,"fbFriendList":[],"system":{"systemTime":"t","countdown":"55","x":1},"responseMsgList":[)" +
            kMessageJson + ",7]"),
         true, "[]", "null", R"({countdown:"55",systemtime:"t"})", "[" + kMessageText + "]"},
        {"a non-object between two friends is skipped", kind,
         ok(R"(,"fbFriendList":[)" + friendJson("a", 1) + R"(,"x",)" + friendJson("b", 2) + "]"), true,
         "[" + friendText("b", 2) + "," + friendText("a", 1) + "]", "null", "{}", "[]"},
        {"no friend list still reads the rest", kind,
         ok(R"(,"fbFriendList":null,"system":{"systemTime":"t","countdown":"5"},"responseMsgList":[)" + kMessageJson +
            "]"),
         true, "[]", "null", R"({countdown:"5",systemtime:"t"})", "[" + kMessageText + "]"},
        {"system that is not an object", kind, ok(R"(,"system":"later","responseMsgList":{})"), true, "[]", "null",
         "{}", "[]"},
        {"refused", kind, R"({"status":3,"message":"refused","fbFriendList":[]})", true, "[3]", R"("refused")"},
        {"system missing its count-down", kind, ok(R"(,"system":{"systemTime":"t"})"), false},
        {"a bad message record spoils the answer", kind, ok(R"(,"responseMsgList":[{"msgType":"1"}])"), false},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

// The friends' ranking takes its friends straight from the parse; any list it reads must
// come out as the other rankings read it from the document (these lists are in score order).
TEST_F(AnswerReaderTest, TheFriendListReadsEveryListShapeAsTheWorldRankingDoes) {
    // A record's fields except the userId, so that the rows below can place, repeat, misspell or
    // mistype that key around them.
    const std::string fields =
        R"("id":"f","name":"n","friendPicture":"","score":5,"highScore":0,"level":1,"rank":1,"msgStatus":0)";
    // 40 arrays inside one another, placed once inside a record and once before the list.
    const std::string nested = std::string(40, '[') + std::string(40, ']');
    // Each entry is empty or starts with a comma, as ok needs. Keep the scores strictly falling
    // when adding records: the friends' list is sorted and puts equal scores in reverse, while the
    // world ranking keeps the answer's order. The rows aim at what reading during the parse can
    // get wrong: keys of nested objects taken for the record's own, a repeated key replacing the
    // first, a key written with an escape, a zero character inside a text, and a list of the same
    // name inside another object.
    const std::vector<std::string> lists = {
        "",
        R"(,"fbFriendList":[])",
        R"(,"fbFriendList":{"a":1})",
        R"(,"fbFriendList":"none")",
        R"(,"fbFriendList":null)",
        R"(,"fbFriendList":[3,)" + friendJson("1", 50) + R"(,"x",null,[],true,[)" + friendJson("2", 40) + "]," +
            friendJson("3", 5) + "]",
        R"(,"fbFriendList":[)" + friendJson("1", 5) + R"(,{"userId":"2"}])",
        R"(,"fbFriendList":[{},)" + friendJson("1", 5) + "]",
        R"(,"fbFriendList":[{"msgStatus":0,"rank":1,"level":1,"highScore":0,"score":5,"friendPicture":"","name":"n","id":"f","userId":"1"}])",
        R"(,"fbFriendList":[{"userId":"1",)" + fields + R"(,"userId":2,"score":"not read"}])",
        R"(,"fbFriendList":[{"userId":1,)" + fields + R"(,"userId":"2"}])",
        R"(,"fbFriendList":[{"extra":{"userId":3,"score":"x"},"userId":"1",)" + fields + R"(,"more":[{"name":1}]}])",
        R"(,"fbFriendList":[{"us\u0065rId":"1",)" + fields + "}]",
        R"(,"fbFriendList":[{"userId":"1\u0000\"q\"",)" + fields + "}]",
        R"(,"fbFriendList":[{"userId":"1",)" + fields + R"(,"deep":)" + nested + "}]",
        R"(,"deep":)" + nested + R"(,"fbFriendList":[)" + friendJson("1", 5) + "]",
        R"(,"fbFriendList":7,"fbFriendList":[)" + friendJson("1", 5) + "]",
        R"(,"fbFriendList":[)" + friendJson("1", 5) + R"(],"fbFriendList":7)",
        R"(,"other":{"fbFriendList":[)" + friendJson("1", 5) + "]}",
        R"(,"fbFriendList":[)" + friendJson("1", 5) + R"(,7,{"userId":"2"},3])",
    };
    // Tried as a score and as a name. As a score none of them fits: the two long numbers lie one
    // step outside the 32-bit range, and the last is an object whose own score must not be picked
    // up. As a name the first is an ordinary text, so the name bodies cover both results.
    const std::vector<std::string> wrongValues = {R"("5")", "5.0", "1e0", "2147483648", "-2147483649",
                                                  "null", "true", "{}", "[5]", R"({"score":5})"};
    std::vector<std::string> bodies;
    for (const std::string& list : lists) bodies.push_back(ok(list));
    for (const std::string& value : wrongValues) {
        bodies.push_back(ok(R"(,"fbFriendList":[{"userId":"1","id":"f","name":"n","friendPicture":"","score":)" +
                            value + R"(,"highScore":0,"level":1,"rank":1,"msgStatus":0}])"));
        bodies.push_back(ok(R"(,"fbFriendList":[{"userId":"1","id":"f","name":)" + value +
                            R"(,"friendPicture":"","score":5,"highScore":0,"level":1,"rank":1,"msgStatus":0}])"));
    }
    // The two ends of the 32-bit range and both forms of zero. What -0 becomes is not fixed here,
    // only that both readers agree on it.
    for (const char* edge : {"2147483647", "-2147483648", "0", "-0"}) {
        bodies.push_back(ok(R"(,"fbFriendList":[{"userId":"1","id":"f","name":"n","friendPicture":"","score":)" +
                            std::string(edge) + R"(,"highScore":0,"level":1,"rank":1,"msgStatus":0}])"));
    }
    // The list holds an incomplete record, but the status refuses the answer, so both readers must
    // treat the list alike.
    bodies.push_back(R"({"status":3,"message":"refused","fbFriendList":[{"userId":"2"}]})");
    // The closing brace is missing, so the error comes only after a whole friend has been read;
    // that friend must not make the answer readable.
    bodies.push_back(R"({"status":1,"message":"ok","fbFriendList":[)" + friendJson("1", 5) + "]");
    for (const std::string& body : bodies) {
        AnswerContents friends = AnswerReader::readFriendList(body.data(), body.size());
        AnswerContents ranking = AnswerReader::read(RequestKind::GetWorldRankList, body.data(), body.size());
        // The world ranking serves as the reference, so no expected texts are written out. For bad
        // answers both lists are expected to be null and the next comparison holds as well.
        ASSERT_EQ(friends.readable, ranking.readable) << body;
        EXPECT_EQ(containerText(friends.records.get()), containerText(ranking.records.get())) << body;
    }
}

// The order the friends' ranking has always had: each record, in answer order, goes in
// front of the first record already placed whose score is not higher than its own.
TEST_F(AnswerReaderTest, FriendOrderMatchesPlacingEachRecordBeforeTheFirstNotHigher) {
    // The fixed seed makes a failure repeatable. The generator's numbers are set by the C++
    // standard, and taking remainders avoids the library's distributions, whose results may differ
    // between implementations.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // From 0 to 11 friends, so empty lists and single friends come up too.
        int count = static_cast<int>(random() % 12);
        std::vector<std::pair<std::string, int>> friends;
        std::string list;
        for (int i = 0; i < count; ++i) {
            // Only the scores 0, 10, 20 and 30 occur, so equal scores are frequent; their order is
            // the part a plain sort could get wrong. The id is the place in the answer, which
            // tells equal scores apart.
            friends.emplace_back(std::to_string(i), static_cast<int>(random() % 4) * 10);
            list += (i ? "," : "") + friendJson(friends.back().first, friends.back().second);
        }
        std::vector<std::pair<std::string, int>> placed;
        for (const auto& record : friends) {
            // With 30 and 10 placed, a new 20 goes before the 10, and a new 30 goes before the old
            // 30, because "not higher" includes equal. If all placed scores are higher, find_if
            // returns the end and the record is appended.
            auto at = std::find_if(placed.begin(), placed.end(),
                                   [&record](const auto& other) { return other.second <= record.second; });
            placed.insert(at, record);
        }
        std::string expected = "[";
        for (std::size_t i = 0; i < placed.size(); ++i) {
            expected += (i ? "," : "") + friendText(placed[i].first, placed[i].second);
        }
        expected += "]";
        std::string body = ok(R"(,"fbFriendList":[)" + list + "]");
        AnswerContents contents = AnswerReader::readFriendList(body.data(), body.size());
        ASSERT_TRUE(contents.readable);
        // Stops at the first differing round and prints its body, which is enough to rebuild the
        // case.
        ASSERT_EQ(containerText(contents.records.get()), expected) << body;
    }
}

TEST_F(AnswerReaderTest, ARepeatedKeyCountsInItsFirstPlace) {
    // The second name has the right type and the second score the wrong one; neither may have an
    // effect, so the later score is not even checked for its type.
    const std::string record =
        R"({"userId":"1","id":"f","name":"first","name":"second","friendPicture":"","score":5,"highScore":0,)"
        R"("level":1,"rank":1,"msgStatus":0,"score":"not read"})";
    // The first place counts even when its value is unusable. A text status followed by a proper 1
    // makes the answer bad, and a list given first as 7 reads as empty although a real list
    // follows.
    const std::vector<ReadCase> cases = {
        {"message", RequestKind::GiveHeart, R"({"status":1,"message":"a","message":"b","status":"x"})", true,
         R"({message:"a",status:"1"})"},
        {"record fields", RequestKind::GetWorldRankList, ok(R"(,"fbFriendList":[)" + record + "]"), true,
         R"([{fbid:"f",highscore:0,id:"1",image:"",level:1,msgstatus:0,name:"first",rank:1,score:5}])"},
        {"first of the wrong type", RequestKind::GiveHeart, R"({"status":"1","status":1,"message":"a"})", false},
        {"the list in its first place", RequestKind::GetWorldRankList,
         ok(R"(,"fbFriendList":7,"fbFriendList":[)" + record + "]"), true, "[]"},
    };
    for (const ReadCase& c : cases) expectReads(c);
}

TEST_F(AnswerReaderTest, ExtraKeysReadExactlyAsTheSameAnswerWithoutThem) {
    // "Status" and "STATUS" differ from the real key only in case, so they fail the test if keys
    // are ever matched without regard to case.
    const std::string extras = R"(,"unknown":{"deep":[1,{"x":null}]},"Status":"ignored","STATUS":0)";
    for (RequestKind kind : allKinds()) {
        std::string plain = R"({"status":1,"message":"ok"})";
        std::string extended = R"({"status":1,"message":"ok")" + extras + "}";
        AnswerContents a = AnswerReader::read(kind, plain.data(), plain.size());
        AnswerContents b = AnswerReader::read(kind, extended.data(), extended.size());
        // A status of 1 and a text message are enough for each kind, as lists and user info may be
        // absent. Both answers must be readable first, or two unset containers would compare as
        // equal.
        ASSERT_TRUE(a.readable && b.readable) << static_cast<int>(kind);
        EXPECT_EQ(containerText(a.dictionary ? static_cast<engine::Ref*>(a.dictionary.get()) : a.records.get()),
                  containerText(b.dictionary ? static_cast<engine::Ref*>(b.dictionary.get()) : b.records.get()));
    }
}
