/*
 * Turns the callbacks of a JSONManager into a list of plain records that a test can read once the
 * request is over. Most overrides hand their own name and arguments to record(), which starts a
 * DelegateCall with make(), writes the containers out as text and appends it to calls. Failure and
 * the friend list fill their records themselves, since their arguments differ. A text field that a
 * callback does not fill stays empty, whereas a null container is written as "null".
 */
#pragma once

#include <string>
#include <vector>

#include "ContainerText.h"
#include "engine/base/RefPtr.h"
#include "server/JSONManager.h"
#include "server/JSONManagerDelegate.h"

namespace server_testing {

// One call a delegate received, with its containers already written out as text (they
// live only for the call) and the operation's name.
struct DelegateCall {
    // Each override passes its own name as a literal, which must stay equal to
    // OperationCase::answerOperation for a test to match the two.
    std::string operation;
    // Borrowed, for checking which request called. The record does not keep it alive, so it must
    // not be followed after the request is destroyed.
    JSONManager* request = nullptr;
    // Copied during the callback, so it stays readable after the request is gone. A null request
    // also gives 0; look at request to tell that from a real tag of 0.
    int requestTag = 0;
    // Filled by jsonManagerDidFail alone, so it is empty after a parsed answer.
    std::string code;
    // The first container argument (dictionary or records), then the friend list's
    // system dictionary and message records, then the message ("null" when none).
    std::string first;
    // Empty for operations other than the friend list, as messages is.
    std::string system;
    std::string messages;
    // Empty after a failure. Operations whose signature has no message, such as PlayGame, read
    // "null" here, just as a null message does.
    std::string message;
    // The first container argument itself, kept for closer looks.
    engine::RefPtr<engine::Ref> object;
};

// Checks nothing itself. A test has to look at calls, including its size, to notice a callback
// that is absent or repeated.
class RecordingDelegate : public JSONManagerDelegate {
public:
    // Holds the calls in order of arrival and is never emptied here, so a test that reuses the
    // delegate must clear it or count from the old size. Adding a call can move the storage, so a
    // reference to an element may not survive the next callback. No lock guards it: callbacks and
    // reads belong on one thread, or the test must synchronise them.
    std::vector<DelegateCall> calls;

    void jsonManagerDidFail(JSONManager* request, const char* code) override {
        DelegateCall call = make("jsonManagerDidFail", request);
        // A std::string cannot be built from a null pointer. The replacement text also keeps a
        // null code apart from an empty one.
        call.code = code ? code : "(null)";
        calls.push_back(call);
    }
    void jsonManagerDidParseResumeGameWithDict(engine::Dictionary* answer, JSONManager* request,
                                               engine::String* message) override {
        record("jsonManagerDidParseResumeGameWithDict", request, answer, message);
    }
    void jsonManagerDidParseLoginWithDict(engine::Dictionary* answer, JSONManager* request,
                                          engine::String* message) override {
        record("jsonManagerDidParseLoginWithDict", request, answer, message);
    }
    void jsonManagerDidParseLikeAndRateWithDict(engine::Dictionary* answer, JSONManager* request) override {
        // With no message parameter to pass on, nullptr takes its place; the other overrides
        // without one do the same.
        record("jsonManagerDidParseLikeAndRateWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGetFriendListWithArray(engine::Array* friends, engine::Dictionary* system,
                                                   engine::Array* messages, JSONManager* request,
                                                   engine::String* message) override {
        // record() takes one container and a message, so the three containers are handled here.
        // Only friends is also kept as an object; system and messages survive as text.
        DelegateCall call = make("jsonManagerDidParseGetFriendListWithArray", request);
        call.first = containerText(friends);
        call.object = friends;
        call.system = containerText(system);
        call.messages = containerText(messages);
        call.message = containerText(message);
        calls.push_back(call);
    }
    void jsonManagerDidParseGetWorldRankListWithArray(engine::Array* records, JSONManager* request,
                                                      engine::String* message) override {
        record("jsonManagerDidParseGetWorldRankListWithArray", request, records, message);
    }
    void jsonManagerDidParseGetInviteFriendListWithArray(engine::Array* records, JSONManager* request,
                                                         engine::String* message) override {
        record("jsonManagerDidParseGetInviteFriendListWithArray", request, records, message);
    }
    void jsonManagerDidParsePlayGameWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParsePlayGameWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseUploadScoreWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseUploadScoreWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGetMessageBoxWithArray(engine::Array* records, JSONManager* request,
                                                   engine::String* message) override {
        record("jsonManagerDidParseGetMessageBoxWithArray", request, records, message);
    }
    void jsonManagerDidParseRequestHeartWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseRequestHeartWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGiveHeartWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseGiveHeartWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseReadMessageWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseReadMessageWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGetPurchaseItemListWithArray(engine::Array* records, JSONManager* request,
                                                         engine::String* message) override {
        record("jsonManagerDidParseGetPurchaseItemListWithArray", request, records, message);
    }
    void jsonManagerDidParseBuyPurchaseItemWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseBuyPurchaseItemWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseBuyHeartWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseBuyHeartWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGetCGDListWithArray(engine::Array* records, JSONManager* request,
                                                engine::String* message) override {
        record("jsonManagerDidParseGetCGDListWithArray", request, records, message);
    }
    void jsonManagerDidParseBuyConsumableGoodsWithDict(engine::Dictionary* answer, JSONManager* request) override {
        record("jsonManagerDidParseBuyConsumableGoodsWithDict", request, answer, nullptr);
    }
    void jsonManagerDidParseGetRequestHeartListWithArray(engine::Array* records, JSONManager* request,
                                                         engine::String* message) override {
        record("jsonManagerDidParseGetRequestHeartListWithArray", request, records, message);
    }

private:
    // Fills what the callbacks have in common and leaves the rest at its defaults. The record is
    // not in calls yet, so the caller must complete it and add it.
    static DelegateCall make(const char* operation, JSONManager* request) {
        DelegateCall call;
        call.operation = operation;
        call.request = request;
        call.requestTag = request ? request->getTag() : 0;
        return call;
    }
    // Takes the base type engine::Ref, so dictionaries and arrays share one path and containerText
    // has to tell them apart at run time.
    void record(const char* operation, JSONManager* request, const engine::Ref* first, const engine::String* message) {
        DelegateCall call = make(operation, request);
        call.first = containerText(first);
        // The const comes from this method's signature, while object holds a non-const Ref. The
        // overrides received non-const pointers, so the cast only gives back what they had.
        call.object = const_cast<engine::Ref*>(first);
        call.message = containerText(message);
        calls.push_back(call);
    }
};

}  // namespace server_testing
