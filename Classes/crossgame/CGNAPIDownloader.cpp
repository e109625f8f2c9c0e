/*
 * Asks the cross-game server for the list of games, or reports a press on one of them, and passes
 * the answer to the delegate. Both operations build a form, note their kind and send the form's
 * text as one POST request. The answer comes back to requestDidReceiveResponse(), which uses the
 * noted kind to pick the reader. The response is held only while that callback runs, and the parse
 * methods depend on it being there.
 */
#include "crossgame/CGNAPIDownloader.h"

#include <algorithm>
#include <utility>

#include "BuildSettings.h"
#include "crossgame/CGNAndroidBridge.h"
#include "crossgame/CrossGameAnswerReader.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "server/RequestCommonValues.h"

namespace {

const char* const kRequestPath = "/request.do";

std::string& baseURLForTesting() {
    // A function-local static is built on first use, so it does not depend on the order in which
    // files set up their globals.
    static std::string url;
    return url;
}

// A null text becomes an empty form value.
std::string textOf(const engine::String* text) { return text ? text->getString() : std::string(); }

}  // namespace

CGNAPIDownloader* CGNAPIDownloader::create() { return engine::createAutoreleased<CGNAPIDownloader>(); }

CGNAPIDownloader::~CGNAPIDownloader() { delegate_ = nullptr; }

bool CGNAPIDownloader::init() {
    Node::init();
    return true;
}

// --- the operations ---

void CGNAPIDownloader::getCGNInfo(engine::String* gameId, engine::String* lang) {
    // Set before sending, because the answer is read by this value alone. There is one per object,
    // so start another operation only after the answer to the last has arrived.
    kind_ = kGameList;
    startHTTPsPostRequestWithPostData(getParameterStringWithDict(gameListForm(textOf(gameId), textOf(lang))));
}

void CGNAPIDownloader::clickedButton(engine::String* currentGameId, engine::String* lang,
                                     engine::String* clickGameId, int type) {
    kind_ = kClickReport;
    startHTTPsPostRequestWithPostData(getParameterStringWithDict(
        clickReportForm(textOf(currentGameId), textOf(lang), textOf(clickGameId), type)));
}

RequestForm CGNAPIDownloader::gameListForm(const std::string& gameId, const std::string& lang) {
    RequestForm form;
    form.add("api_user", build_settings::kCrossGameApiUser);
    form.add("api_pass", build_settings::kCrossGameApiPassword);
    form.add("action", "getCrossGame");
    form.add("device", getCurrentDevice());
    form.add("lang", lang);
    form.add("gameId", gameId);
    return form;
}

RequestForm CGNAPIDownloader::clickReportForm(const std::string& currentGameId, const std::string& lang,
                                              const std::string& clickGameId, int type) {
    RequestForm form;
    form.add("api_user", build_settings::kCrossGameApiUser);
    form.add("api_pass", build_settings::kCrossGameApiPassword);
    form.add("action", "clickCrossGameBtn");
    form.add("lang", lang);
    form.add("currentGameId", currentGameId);
    form.add("clickGameId", clickGameId);
    // The form takes text values, so the number goes in as decimal digits.
    form.add("type", std::to_string(type));
    form.add("device", getCurrentDevice());
    form.add("udid", getDeviceID());
    return form;
}

// --- form values ---

std::string CGNAPIDownloader::getCurrentDevice() { return "android"; }

std::string CGNAPIDownloader::getDeviceID() { return RequestCommonValues::deviceId(); }

std::string CGNAPIDownloader::getParameterStringWithDict(const RequestForm& form) { return form.bodyText(); }

// --- transport ---

void CGNAPIDownloader::setBaseURLForTesting(std::string url) { baseURLForTesting() = std::move(url); }

std::string CGNAPIDownloader::getBaseURL() {
    // An empty override means the build's own server, so setting an empty URL ends a test's
    // redirection.
    return baseURLForTesting().empty() ? std::string(build_settings::kCrossGameServerUrl) : baseURLForTesting();
}

void CGNAPIDownloader::startHTTPsPostRequestWithPostData(const std::string& body) {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Post);
    request->setUrl(getBaseURL() + kRequestPath);
    // The size goes along with the data, so the body does not depend on a terminator.
    request->setBody(body.data(), body.size());
    request->setResponseCallback(this, &CGNAPIDownloader::requestDidReceiveResponse);
    engine::HttpClient::getInstance()->send(request);
}

void CGNAPIDownloader::requestDidReceiveResponse(engine::HttpClient* /*sender*/, engine::HttpResponse* response) {
    // The delegate may drop the last outside reference to this object while it is told.
    engine::RefHolder keepAlive(this);
    // Shared with the log and parse methods for the length of this call, and cleared at the end so
    // that no later call reaches an old response.
    currentResponse_ = response;
    // Done before the success check, so a failed answer is logged too.
    if (response) logCurrentAnswer();
    // A missing response counts as a failure, just like one that did not succeed.
    if (!response || !response->isSucceeded()) {
        if (delegate_) delegate_->cgnAPIDownloaderDidFail(this);
    } else if (kind_ == kGameList) {
        parseGetCGNInfo();
    } else if (kind_ == kClickReport) {
        parseClicked();
    }
    currentResponse_ = nullptr;
}

void CGNAPIDownloader::logCurrentAnswer() const {
    // The body is not a terminated text, and may be long: log a bounded copy of its start.
    const std::vector<char>& body = currentResponse_->getBody();
    std::string shown(body.begin(), body.begin() + static_cast<long>(std::min(body.size(), kMaxLoggedAnswerBytes)));
    // The body goes in as an argument and not as the format, so percent signs in it are not taken
    // as conversions.
    engine::log("res-> %s", shown.c_str());
}

// --- reading the answer ---

void CGNAPIDownloader::parseGetCGNInfo() {
    const std::vector<char>& body = currentResponse_->getBody();
    // The reader is given the installed-app check as a function, so it needs no link to the Java
    // bridge itself.
    CrossGameAnswer answer = CrossGameAnswerReader::readGameList(body.data(), body.size(),
                                                                 &CGNAndroidBridge::isAppInstalled);
    // An answer that cannot be read ends here, without a call to the delegate.
    if (!answer.readable || !delegate_) return;
    // The local answer holds the result and the message, so a delegate that needs them after this
    // call must retain them.
    delegate_->cgnAPIDownloaderDidParseContent(answer.result.get(), this, answer.message.get());
}

void CGNAPIDownloader::parseClicked() {
    const std::vector<char>& body = currentResponse_->getBody();
    CrossGameAnswer answer = CrossGameAnswerReader::readClick(body.data(), body.size());
    if (!answer.readable || !delegate_) return;
    // The same rule holds here: both objects are lent for the length of the call.
    delegate_->cgnAPIDownloaderDidParseClickedWithDict(answer.result.get(), this, answer.message.get());
}
