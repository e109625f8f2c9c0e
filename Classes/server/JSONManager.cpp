#include "server/JSONManager.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/scene/Scheduler.h"
#include "server/GameServerOperations.h"
#include "server/RequestCommonValues.h"

namespace {

// A function-local static, made on first use, that the setter and getBaseURL share. Empty means no
// override.
std::string& baseURLForTesting() {
    static std::string url;
    return url;
}

// Building a std::string from a null pointer is undefined, so a null argument becomes an empty
// field here.
std::string textOf(const char* value) { return value ? std::string(value) : std::string(); }

// Collects what buildForm will draw on. A value that is not looked up stays empty, which does not
// matter because the form has no field for it.
FormValues formValuesFor(RequestKind kind) {
    using Source = GameServerOperations::Source;
    FormValues values;
    values.apiUser = RequestCommonValues::apiUser();
    values.apiPassword = RequestCommonValues::apiPassword();
    // Each lookup may cross into the platform, so only the ones the form needs are made.
    if (GameServerOperations::usesSource(kind, Source::Device)) values.device = JSONManager::getCurrentDevice();
    if (GameServerOperations::usesSource(kind, Source::RequestLanguage)) {
        values.requestLanguage = RequestCommonValues::requestLanguage();
    }
    if (GameServerOperations::usesSource(kind, Source::VersionNumber)) {
        values.versionNumber = RequestCommonValues::appVersionNumber();
    }
    if (GameServerOperations::usesSource(kind, Source::DeviceId)) values.deviceId = JSONManager::getDeviceID();
    if (GameServerOperations::usesSource(kind, Source::LocalTime)) values.localTime = JSONManager::getLocalTime();
    return values;
}

}  // namespace

JSONManager* JSONManager::create() { return engine::createAutoreleased<JSONManager>(); }

// The delegate is not owned; clearing the pointer does not destroy it.
JSONManager::~JSONManager() { delegate_ = nullptr; }

bool JSONManager::init() { return Node::init(); }

// --- the operations ---

void JSONManager::resumeGameWithInfo(const char* userId) { send(RequestKind::ResumeGame, {textOf(userId)}); }

// Bypasses send because the token fields are optional and not in the table, so it has to set kind_
// itself. The token is passed on as a raw pointer: textOf would turn a guest's null into an empty
// string, which buildLoginForm takes for a social-network login.
void JSONManager::loginWithInfo(const char* accessToken, const char* expiredDate) {
    kind_ = static_cast<int>(RequestKind::Login);
    sendForm(GameServerOperations::buildLoginForm(formValuesFor(RequestKind::Login), accessToken, expiredDate));
}

void JSONManager::likeAndRateWithInfo(const char* userId, const char* isLike) {
    send(RequestKind::LikeAndRate, {textOf(userId), textOf(isLike)});
}

void JSONManager::getFriendListWithInfo(const char* userId) { send(RequestKind::GetFriendList, {textOf(userId)}); }

void JSONManager::getWorldRankListWithInfo(const char* userId) {
    send(RequestKind::GetWorldRankList, {textOf(userId)});
}

void JSONManager::getInviteFriendListWithInfo(const char* userId) {
    send(RequestKind::GetInviteFriendList, {textOf(userId)});
}

// The list order here has to follow the argument fields of the table row: userId, heart, cgdList.
// Swapping two would compile and send the values under each other's names.
void JSONManager::playGameWithInfo(const char* userId, const char* heart, const char* cgdList) {
    send(RequestKind::PlayGame, {textOf(userId), textOf(heart), textOf(cgdList)});
}

// Seven strings for the row's seven argument fields. The order differs from readMessageWithInfo,
// where heart comes before gem and gold; here it comes last.
void JSONManager::uploadScoreWithInfo(const char* userId, const char* score, const char* exp, const char* level,
                                      const char* gem, const char* gold, const char* heart) {
    send(RequestKind::UploadScore,
         {textOf(userId), textOf(score), textOf(exp), textOf(level), textOf(gem), textOf(gold), textOf(heart)});
}

void JSONManager::getMessageBoxWithInfo(const char* userId) { send(RequestKind::GetMessageBox, {textOf(userId)}); }

void JSONManager::requestHeartWithInfo(const char* userId, const char* receiverId) {
    send(RequestKind::RequestHeart, {textOf(userId), textOf(receiverId)});
}

void JSONManager::giveHeartWithInfo(const char* userId, const char* receiverId) {
    send(RequestKind::GiveHeart, {textOf(userId), textOf(receiverId)});
}

void JSONManager::readMessageWithInfo(const char* userId, const char* msgType, const char* msgId,
                                      const char* bonusId, const char* heart, const char* gem, const char* gold) {
    send(RequestKind::ReadMessage, {textOf(userId), textOf(msgType), textOf(msgId), textOf(bonusId), textOf(heart),
                                    textOf(gem), textOf(gold)});
}

void JSONManager::getPurchaseItemListWithInfo(const char* userId) {
    send(RequestKind::GetPurchaseItemList, {textOf(userId)});
}

// Gem goes before gold in both buying operations that send the two, as in their table rows.
void JSONManager::buyPurchaseItemWithInfo(const char* userId, const char* purchaseId, const char* gem,
                                          const char* gold) {
    send(RequestKind::BuyPurchaseItem, {textOf(userId), textOf(purchaseId), textOf(gem), textOf(gold)});
}

void JSONManager::buyHeartWithInfo(const char* userId, const char* heart, const char* gem) {
    send(RequestKind::BuyHeart, {textOf(userId), textOf(heart), textOf(gem)});
}

void JSONManager::getCGDLISTWithInfo(const char* userId) { send(RequestKind::GetCGDList, {textOf(userId)}); }

void JSONManager::buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity,
                                             const char* gem, const char* gold) {
    send(RequestKind::BuyConsumableGoods,
         {textOf(userId), textOf(cgdId), textOf(cgdQuantity), textOf(gem), textOf(gold)});
}

void JSONManager::getRequestHeartListWithInfo(const char* userId) {
    send(RequestKind::GetRequestHeartList, {textOf(userId)});
}

// kind_ is set before sending because the transport takes the URL path from it, and the response
// handler later chooses the parser by it.
void JSONManager::send(RequestKind kind, const std::vector<std::string>& arguments) {
    kind_ = static_cast<int>(kind);
    sendForm(GameServerOperations::buildForm(kind, formValuesFor(kind), arguments));
}

// The body travels on as a C string and its length is measured again with strlen, so a zero byte
// inside it would cut it short.
void JSONManager::sendForm(const RequestForm& form) {
    std::string body = getParameterStringWithDict(form);
    startHTTPsPostRequestWithPostData(body.c_str());
}

// --- form values ---

std::string JSONManager::getParameterStringWithDict(const RequestForm& form) { return form.bodyText(); }

std::string JSONManager::getCurrentDevice() { return "android"; }

// Local time, not UTC, as year-month-day and hours:minutes:seconds. A failed conversion gives an
// empty string, which is sent as an empty field.
std::string JSONManager::getLocalTime() {
    std::time_t now = engine::WallClock::now();
    std::tm local{};
    if (!localtime_r(&now, &local)) return std::string();
    // A date of 10 characters, a space and a time of 8 make 19, and the ending zero fills the 20.
    // A year of five digits would not fit; strftime then returns 0.
    char text[20] = {};
    if (std::strftime(text, sizeof text, "%F %H:%M:%S", &local) == 0) return std::string();
    return text;
}

std::string JSONManager::getDeviceID() { return RequestCommonValues::deviceId(); }

// --- transport ---

void JSONManager::setBaseURLForTesting(std::string url) { baseURLForTesting() = std::move(url); }

// The operation's path, which begins with a slash, is appended directly, so a base ending in a
// slash would give two in a row.
std::string JSONManager::getBaseURL() {
    if (!baseURLForTesting().empty()) return baseURLForTesting();
    return RequestCommonValues::gameServerBaseURL();
}

// A null body is sent with length 0. A body of exactly kMaxBodyLength bytes still goes out; a
// longer one is never sent, and its failure is reported on the next pass, after the caller has
// returned.
void JSONManager::startHTTPsPostRequestWithPostData(const char* body) {
    std::size_t length = body ? std::strlen(body) : 0;
    if (length > kMaxBodyLength) {
        reportFailureOnNextPass(kBodyTooLongCode);
        return;
    }
    // The check guards the cast, because the table lookup does not test its index. With no valid
    // kind the request goes to the base URL alone.
    std::string path = isRequestKind(kind_) ? GameServerOperations::path(static_cast<RequestKind>(kind_)) : "";

    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Post);
    request->setUrl(getBaseURL() + path);
    request->setBody(body, length);
    request->setResponseCallback(this, &JSONManager::requestDidReceiveResponse);

    engine::HttpClient* client = engine::HttpClient::getInstance();
    // The client is shared, so this connect time-out also stays in force for requests sent later
    // by others, such as picture downloads.
    client->setTimeoutForConnect(kConnectTimeoutSeconds);
    client->send(request);
}

void JSONManager::requestDidReceiveResponse(engine::HttpClient* /*sender*/, engine::HttpResponse* response) {
    // The delegate may drop the last outside reference to this object while it is told.
    engine::RefHolder keepAlive(this);
    // Set only for the length of this call. The parsers read it without a null check, so they must
    // not be run from anywhere else.
    currentResponse_ = response;
    handleCurrentResponse();
    currentResponse_ = nullptr;
}

void JSONManager::handleCurrentResponse() {
    if (currentResponse_ && currentResponse_->isDropped()) {
        // Nothing went out, so nothing came back: no status, whatever the body's length.
        droppedUnsent_ = true;
        reportFailure(kNoStatusCode);
        return;
    }
    if (!currentResponse_ || currentResponse_->getBody().size() <= 1) {
        reportFailure(kShortAnswerCode);
        return;
    }
    if (!currentResponse_->isSucceeded()) {
        bool noStatus = currentResponse_->getStatusCode() == engine::HttpResponse::kNoStatus;
        reportFailure(noStatus ? kNoStatusCode : kTransferFailedCode);
        return;
    }
    if (!isRequestKind(kind_)) {
        reportFailure(kBadAnswerCode);
        return;
    }
    (this->*readerFor(static_cast<RequestKind>(kind_)))();
}

// Without a delegate the failure is dropped.
void JSONManager::reportFailure(const char* code) {
    if (delegate_) delegate_->jsonManagerDidFail(this, code);
}

// The lambda keeps only the pointer to the code, so the text has to live until the next pass; pass
// a constant, not a temporary string.
void JSONManager::reportFailureOnNextPass(const char* code) {
    // What is scheduled now first runs in the next pass; the scheduler keeps this object
    // alive until then.
    engine::Director::getInstance()->getScheduler()->schedule(
        this, "reportFailureOnNextPass",
        [this, code](float) {
            // Holds the object while the delegate is told, since the delegate may release it.
            engine::RefHolder keepAlive(this);
            reportFailure(code);
        },
        0, 0);
}

// --- reading the answer ---

JSONManager::Reader JSONManager::readerFor(RequestKind kind) {
    // Indexed by the kind's number, so the order has to match both RequestKind and the operations
    // table: number 6 is /playGame there and parsePlayGame here. An entry left out would leave a
    // null member pointer at the end, and calling through it is undefined.
    static const Reader kReaders[kRequestKindCount] = {
        &JSONManager::parseResumeGame,          &JSONManager::parseLogin,
        &JSONManager::parseLikeAndRate,         &JSONManager::parseGetFriendList,
        &JSONManager::parseGetWorldRankList,    &JSONManager::parseGetInviteFriendList,
        &JSONManager::parsePlayGame,            &JSONManager::parseUploadScore,
        &JSONManager::parseGetMessageBox,       &JSONManager::parseRequestHeart,
        &JSONManager::parseGiveHeart,           &JSONManager::parseReadMessage,
        &JSONManager::parseGetPurchaseItemList, &JSONManager::parseBuyPurchaseItem,
        &JSONManager::parseBuyHeart,            &JSONManager::parseGetCGDList,
        &JSONManager::parseBuyConsumableGoods,  &JSONManager::parseGetRequestHeartList,
    };
    return kReaders[static_cast<int>(kind)];
}

// Returns true only when the answer was readable and there is a delegate, so the parsers can use
// delegate_ without a test. An unreadable answer is reported here, and on false the parser just
// returns. A refusal by the server is still readable and reaches the delegate's normal method. The
// caller has to have checked the response and kind_ first, as handleCurrentResponse does.
bool JSONManager::readCurrentAnswer(AnswerContents& contents) {
    const std::vector<char>& body = currentResponse_->getBody();
    contents = AnswerReader::read(static_cast<RequestKind>(kind_), body.data(), body.size());
    if (!contents.readable) reportFailure(kBadAnswerCode);
    return contents.readable && delegate_;
}

// The pointers handed over are held by the local answer for the call; a receiver that wants the
// contents later has to retain them. A refused resume arrives with a null dictionary, so the
// receiver tests it before reading.
void JSONManager::parseResumeGame() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseResumeGameWithDict(answer.dictionary.get(), this, answer.message.get());
    }
}

void JSONManager::parseLogin() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseLoginWithDict(answer.dictionary.get(), this, answer.message.get());
    }
}

// Status answers pass on the dictionary alone; the separate message is not handed over. The same
// goes for the other parsers that call a WithDict method, apart from resume and login.
void JSONManager::parseLikeAndRate() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseLikeAndRateWithDict(answer.dictionary.get(), this);
}

// The one parser that uses system and messages. Both are null on a refusal, while records then
// holds just the status.
void JSONManager::parseGetFriendList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetFriendListWithArray(answer.records.get(), answer.system.get(),
                                                             answer.messages.get(), this, answer.message.get());
    }
}

// On a refusal the array holds an integer object instead of records, so the receiver has to tell
// the two apart before reading an element. This holds for the list parsers below too.
void JSONManager::parseGetWorldRankList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetWorldRankListWithArray(answer.records.get(), this, answer.message.get());
    }
}

void JSONManager::parseGetInviteFriendList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetInviteFriendListWithArray(answer.records.get(), this,
                                                                   answer.message.get());
    }
}

void JSONManager::parsePlayGame() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParsePlayGameWithDict(answer.dictionary.get(), this);
}

void JSONManager::parseUploadScore() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseUploadScoreWithDict(answer.dictionary.get(), this);
}

// The message box's entries come in records; the messages field belongs to the friend list's
// answer.
void JSONManager::parseGetMessageBox() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetMessageBoxWithArray(answer.records.get(), this, answer.message.get());
    }
}

void JSONManager::parseRequestHeart() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseRequestHeartWithDict(answer.dictionary.get(), this);
}

void JSONManager::parseGiveHeart() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseGiveHeartWithDict(answer.dictionary.get(), this);
}

void JSONManager::parseReadMessage() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseReadMessageWithDict(answer.dictionary.get(), this);
}

void JSONManager::parseGetPurchaseItemList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetPurchaseItemListWithArray(answer.records.get(), this,
                                                                   answer.message.get());
    }
}

// kind_ and the body have been read by the time the delegate is called, so from inside the call it
// can start another operation on this same object without disturbing this answer.
void JSONManager::parseBuyPurchaseItem() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseBuyPurchaseItemWithDict(answer.dictionary.get(), this);
    }
}

void JSONManager::parseBuyHeart() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) delegate_->jsonManagerDidParseBuyHeartWithDict(answer.dictionary.get(), this);
}

void JSONManager::parseGetCGDList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetCGDListWithArray(answer.records.get(), this, answer.message.get());
    }
}

void JSONManager::parseBuyConsumableGoods() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseBuyConsumableGoodsWithDict(answer.dictionary.get(), this);
    }
}

// Takes the list path like the message box: the array and the server's message go out together,
// and the message may be null on success.
void JSONManager::parseGetRequestHeartList() {
    AnswerContents answer;
    if (readCurrentAnswer(answer)) {
        delegate_->jsonManagerDidParseGetRequestHeartListWithArray(answer.records.get(), this,
                                                                   answer.message.get());
    }
}
