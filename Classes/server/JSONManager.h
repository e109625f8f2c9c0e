#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "server/AnswerReader.h"
#include "server/JSONManagerDelegate.h"
#include "server/RequestForm.h"
#include "server/RequestKind.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// One request to the game server: a screen creates it, names itself as the delegate and
// calls exactly one operation. The HTTP request keeps this object alive until its answer
// has been handled, so nobody else needs to keep it; the answer (or one failure) reaches
// the delegate on the main thread. A node only for its reference count and its tag, which
// belongs to the caller; it is never added to a scene.
//
// Operation arguments are texts; a null argument is sent as an empty value.
class JSONManager : public engine::Node {
public:
    // Failure codes handed to jsonManagerDidFail.
    static constexpr const char* kShortAnswerCode = "2002";    // the answer held at most one byte
    static constexpr const char* kNoStatusCode = "-1";         // failed without an HTTP status
    static constexpr const char* kTransferFailedCode = "2001";  // failed with an HTTP status
    // Ours: the answer arrived but cannot be read as its kind (not JSON, wrong shape).
    static constexpr const char* kBadAnswerCode = "2004";
    // Ours: the form would exceed kMaxBodyLength, so nothing was sent.
    static constexpr const char* kBodyTooLongCode = "2005";

    static constexpr std::size_t kMaxBodyLength = 999;
    static constexpr double kConnectTimeoutSeconds = 30;
    static constexpr int kNoKind = -1;

    static JSONManager* create();
    ~JSONManager() override;
    bool init() override;

    // Null detaches: the answer is still received and read, and nobody is told.
    void setDelegate(JSONManagerDelegate* delegate) { delegate_ = delegate; }
    JSONManagerDelegate* getDelegate() const { return delegate_; }
    // The kind of the operation sent, or kNoKind before one.
    int getRequestKind() const { return kind_; }
    // The HTTP client dropped the request from its waiting queue, so it never reached the
    // server; its failure (kNoStatusCode) says so from then on.
    bool wasDroppedUnsent() const { return droppedUnsent_; }

    // --- the operations ---
    void resumeGameWithInfo(const char* userId);
    // A guest login passes a null token; a social-network login passes both.
    void loginWithInfo(const char* accessToken, const char* expiredDate);
    void likeAndRateWithInfo(const char* userId, const char* isLike);
    void getFriendListWithInfo(const char* userId);
    void getWorldRankListWithInfo(const char* userId);
    void getInviteFriendListWithInfo(const char* userId);
    void playGameWithInfo(const char* userId, const char* heart, const char* cgdList);
    void uploadScoreWithInfo(const char* userId, const char* score, const char* exp, const char* level,
                             const char* gem, const char* gold, const char* heart);
    void getMessageBoxWithInfo(const char* userId);
    void requestHeartWithInfo(const char* userId, const char* receiverId);
    void giveHeartWithInfo(const char* userId, const char* receiverId);
    void readMessageWithInfo(const char* userId, const char* msgType, const char* msgId, const char* bonusId,
                             const char* heart, const char* gem, const char* gold);
    void getPurchaseItemListWithInfo(const char* userId);
    void buyPurchaseItemWithInfo(const char* userId, const char* purchaseId, const char* gem, const char* gold);
    void buyHeartWithInfo(const char* userId, const char* heart, const char* gem);
    void getCGDLISTWithInfo(const char* userId);
    void buyConsumableGoodsWithInfo(const char* userId, const char* cgdId, const char* cgdQuantity,
                                    const char* gem, const char* gold);
    void getRequestHeartListWithInfo(const char* userId);

    // --- form values ---
    static std::string getParameterStringWithDict(const RequestForm& form);
    static std::string getCurrentDevice();
    // The device's local time, "%F %H:%M:%S", read from engine::WallClock.
    static std::string getLocalTime();
    static std::string getDeviceID();

    // --- transport ---
    // POSTs the body to the base URL plus the path of this request's kind. A body longer
    // than kMaxBodyLength is not sent: kBodyTooLongCode is reported on the next pass of
    // the main loop instead, so the caller finishes its own set-up first either way.
    void startHTTPsPostRequestWithPostData(const char* body);
    // The HTTP client's callback, on the main thread.
    void requestDidReceiveResponse(engine::HttpClient* sender, engine::HttpResponse* response);

    // Empty restores the build's address.
    static void setBaseURLForTesting(std::string url);
    static std::string getBaseURL();

private:
    using Reader = void (JSONManager::*)();

    void send(RequestKind kind, const std::vector<std::string>& arguments);
    void sendForm(const RequestForm& form);
    void handleCurrentResponse();
    void reportFailure(const char* code);
    void reportFailureOnNextPass(const char* code);

    static Reader readerFor(RequestKind kind);
    // Reads the current response as this request's kind; reports a bad answer and answers
    // false when it cannot be read.
    bool readCurrentAnswer(AnswerContents& contents);

    void parseResumeGame();
    void parseLogin();
    void parseLikeAndRate();
    void parseGetFriendList();
    void parseGetWorldRankList();
    void parseGetInviteFriendList();
    void parsePlayGame();
    void parseUploadScore();
    void parseGetMessageBox();
    void parseRequestHeart();
    void parseGiveHeart();
    void parseReadMessage();
    void parseGetPurchaseItemList();
    void parseBuyPurchaseItem();
    void parseBuyHeart();
    void parseGetCGDList();
    void parseBuyConsumableGoods();
    void parseGetRequestHeartList();

    JSONManagerDelegate* delegate_ = nullptr;
    int kind_ = kNoKind;
    engine::HttpResponse* currentResponse_ = nullptr;
    bool droppedUnsent_ = false;
};
