/*
 * Lists sample calls of the game-server operations beside what each should send and which delegate
 * operation should answer, so that one loop can test them. A test can walk operationCases(), run
 * an entry's send on a JSONManager, compare the request with path and fields, and compare the name
 * noted by a RecordingDelegate with answerOperation. Field values are plain text from before
 * percent encoding, so a body must be decoded, or these values encoded, before the two are
 * compared. The request language, version and device id have to be set to the shared constants
 * before send runs, or the entries carrying them will not match.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/JSONManager.h"
#include "server/RequestKind.h"

namespace server_testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One call of each game-server operation with sample arguments, the fields its form must
// carry after api_user and api_pass (with the common values of kCommon* below), and the
// delegate operation that receives its answer.
struct OperationCase {
    // Lets a test reach the same operation through code that takes a RequestKind, such as
    // GameServerOperations, without a JSONManager method.
    RequestKind kind;
    // Starts with a slash and has no scheme or host. It cannot be derived from the kind: Login is
    // /gameLogin and GetMessageBox is /getMessage.
    const char* path;
    // Matched as text, so it must be spelled exactly like the delegate method, including the
    // WithDict or WithArray ending. The compiler cannot check it when the method is renamed.
    const char* answerOperation;
    // The manager must not be null, because the lambdas call straight through it. They capture
    // nothing, so the table holds no manager and one entry can be sent on several. Their arguments
    // appear again as literals in fields, and both must change together: for BuyHeart, "10001",
    // "10" and "15" become userId, heart and gem, after device, which takes no argument.
    std::function<void(JSONManager*)> send;
    // A vector of pairs keeps the order, which a map would lose by sorting the names. Order
    // differs between entries: GetPurchaseItemList has userId before device, the others begin with
    // device.
    Fields fields;
};

// Each entry expects this in lang. It is the code that a request carries when kLanguageJapanese is
// stored.
inline const char* const kCommonLanguage = "jp";
// Expected in versionNum, which ResumeGame and Login carry and the other entries leave out.
inline const char* const kCommonVersion = "1.97";
// The space, slash, ampersand and equals sign make encoding visible: the encoded form is
// device%201%2F%26%3D. Sent raw, the ampersand would end the udid field of Login early.
inline const char* const kCommonDeviceId = "device 1/&=";

inline const std::vector<OperationCase>& operationCases() {
    // Built on the first call, which C++ does once even when threads race for it, so static
    // initialisers elsewhere cannot meet a list that is not built yet. Later calls return the same
    // const list, so one test cannot change what another expects.
    static const std::vector<OperationCase> cases = {
        {RequestKind::ResumeGame, "/resumeGame", "jsonManagerDidParseResumeGameWithDict",
         [](JSONManager* m) { m->resumeGameWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}, {"versionNum", kCommonVersion}}},
        // The local time is checked apart, since it moves.
        {RequestKind::Login, "/gameLogin", "jsonManagerDidParseLoginWithDict",
         [](JSONManager* m) { m->loginWithInfo("token:1 2", "2030-01-01"); },
         {{"device", "android"},
          {"local_time", ""},
          {"udid", kCommonDeviceId},
          {"lang", kCommonLanguage},
          {"versionNum", kCommonVersion},
          {"accessToken", "token:1 2"},
          {"expiredDate", "2030-01-01"}}},
        {RequestKind::LikeAndRate, "/likeAndRate", "jsonManagerDidParseLikeAndRateWithDict",
         [](JSONManager* m) { m->likeAndRateWithInfo("10001", "1"); },
         {{"device", "android"}, {"userId", "10001"}, {"isLike", "1"}, {"lang", kCommonLanguage}}},
        {RequestKind::GetFriendList, "/getFbFriendList", "jsonManagerDidParseGetFriendListWithArray",
         [](JSONManager* m) { m->getFriendListWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
        {RequestKind::GetWorldRankList, "/getWorldRank", "jsonManagerDidParseGetWorldRankListWithArray",
         [](JSONManager* m) { m->getWorldRankListWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
        {RequestKind::GetInviteFriendList, "/getInviteFriendList", "jsonManagerDidParseGetInviteFriendListWithArray",
         [](JSONManager* m) { m->getInviteFriendListWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
        {RequestKind::PlayGame, "/playGame", "jsonManagerDidParsePlayGameWithDict",
         [](JSONManager* m) { m->playGameWithInfo("10001", "4", "{4:1,6:2}"); },
         {{"device", "android"},
          {"userId", "10001"},
          {"heart", "4"},
          {"cgdList", "{4:1,6:2}"},
          {"lang", kCommonLanguage}}},
        {RequestKind::UploadScore, "/uploadScore", "jsonManagerDidParseUploadScoreWithDict",
         [](JSONManager* m) { m->uploadScoreWithInfo("10001", "12345", "300", "2", "21", "1500", "4"); },
         {{"device", "android"},
          {"userId", "10001"},
          {"score", "12345"},
          {"exp", "300"},
          {"level", "2"},
          {"gem", "21"},
          {"gold", "1500"},
          {"heart", "4"},
          {"lang", kCommonLanguage}}},
        {RequestKind::GetMessageBox, "/getMessage", "jsonManagerDidParseGetMessageBoxWithArray",
         [](JSONManager* m) { m->getMessageBoxWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
        {RequestKind::RequestHeart, "/requestHeart", "jsonManagerDidParseRequestHeartWithDict",
         [](JSONManager* m) { m->requestHeartWithInfo("10001", "20001"); },
         {{"device", "android"}, {"userId", "10001"}, {"receiverId", "20001"}, {"lang", kCommonLanguage}}},
        {RequestKind::GiveHeart, "/giveHeart", "jsonManagerDidParseGiveHeartWithDict",
         [](JSONManager* m) { m->giveHeartWithInfo("10001", "20002"); },
         {{"device", "android"}, {"userId", "10001"}, {"receiverId", "20002"}, {"lang", kCommonLanguage}}},
        {RequestKind::ReadMessage, "/readMessage", "jsonManagerDidParseReadMessageWithDict",
         [](JSONManager* m) { m->readMessageWithInfo("10001", "1", "7", "0", "5", "20", "1000"); },
         {{"device", "android"},
          {"userId", "10001"},
          {"msgType", "1"},
          {"msgId", "7"},
          {"bonusId", "0"},
          {"heart", "5"},
          {"gem", "20"},
          {"gold", "1000"},
          {"lang", kCommonLanguage}}},
        {RequestKind::GetPurchaseItemList, "/getPurchaseItemList", "jsonManagerDidParseGetPurchaseItemListWithArray",
         [](JSONManager* m) { m->getPurchaseItemListWithInfo("10001"); },
         {{"userId", "10001"}, {"device", "android"}, {"lang", kCommonLanguage}}},
        {RequestKind::BuyPurchaseItem, "/buyPurchaseItem", "jsonManagerDidParseBuyPurchaseItemWithDict",
         [](JSONManager* m) { m->buyPurchaseItemWithInfo("10001", "2", "30", "1000"); },
         {{"device", "android"},
          {"userId", "10001"},
          {"purchaseId", "2"},
          {"gem", "30"},
          {"gold", "1000"},
          {"lang", kCommonLanguage}}},
        {RequestKind::BuyHeart, "/buyHeart", "jsonManagerDidParseBuyHeartWithDict",
         [](JSONManager* m) { m->buyHeartWithInfo("10001", "10", "15"); },
         {{"device", "android"}, {"userId", "10001"}, {"heart", "10"}, {"gem", "15"}, {"lang", kCommonLanguage}}},
        {RequestKind::GetCGDList, "/getCgdItemList", "jsonManagerDidParseGetCGDListWithArray",
         [](JSONManager* m) { m->getCGDLISTWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
        {RequestKind::BuyConsumableGoods, "/buyCgdItem", "jsonManagerDidParseBuyConsumableGoodsWithDict",
         [](JSONManager* m) { m->buyConsumableGoodsWithInfo("10001", "3", "1", "15", "1000"); },
         {{"device", "android"},
          {"userId", "10001"},
          {"cgdId", "3"},
          {"cgdQuantity", "1"},
          {"gem", "15"},
          {"gold", "1000"},
          {"lang", kCommonLanguage}}},
        {RequestKind::GetRequestHeartList, "/getRequestHeartList", "jsonManagerDidParseGetRequestHeartListWithArray",
         [](JSONManager* m) { m->getRequestHeartListWithInfo("10001"); },
         {{"device", "android"}, {"userId", "10001"}, {"lang", kCommonLanguage}}},
    };
    return cases;
}

}  // namespace server_testing
