#pragma once

#include <cstddef>
#include <string>

#include "crossgame/CGNAPIDownloaderDelegate.h"
#include "engine/scene/Node.h"
#include "server/RequestForm.h"

namespace engine {
class HttpClient;
class HttpResponse;
class String;
}  // namespace engine

// One request to the cross-game network server: the game list ("getCrossGame") or the
// report of a play or install press ("clickCrossGameBtn"). Made for one request: create,
// set the delegate, then call exactly one of the two operations. The HTTP request keeps
// the object alive until its answer has been handled, on the main thread. A node only for
// its reference count; never added to a scene.
class CGNAPIDownloader : public engine::Node {
public:
    enum Kind { kGameList = 0, kClickReport = 1 };
    static constexpr int kNoKind = -1;
    // The "res-> " log line shows at most this many bytes of the answer.
    static constexpr std::size_t kMaxLoggedAnswerBytes = 512;

    static CGNAPIDownloader* create();
    ~CGNAPIDownloader() override;
    bool init() override;

    // Null detaches: the answer is still read, and dropped.
    void setDelegate(CGNAPIDownloaderDelegate* delegate) { delegate_ = delegate; }
    CGNAPIDownloaderDelegate* getDelegate() const { return delegate_; }
    int getRequestKind() const { return kind_; }

    // Null arguments are sent as empty values.
    void getCGNInfo(engine::String* gameId, engine::String* lang);
    // `type`: 1 for an install press, 0 for a play press.
    void clickedButton(engine::String* currentGameId, engine::String* lang, engine::String* clickGameId, int type);

    static std::string getCurrentDevice();
    // The device identifier from the platform; empty when it gives none.
    static std::string getDeviceID();
    // Each prefix as it stands, each value percent-encoded, so no value can add a field.
    static std::string getParameterStringWithDict(const RequestForm& form);
    void startHTTPsPostRequestWithPostData(const std::string& body);
    // The HTTP client's callback, on the main thread.
    void requestDidReceiveResponse(engine::HttpClient* sender, engine::HttpResponse* response);

    // Empty restores the build's address.
    static void setBaseURLForTesting(std::string url);
    static std::string getBaseURL();

private:
    static RequestForm gameListForm(const std::string& gameId, const std::string& lang);
    static RequestForm clickReportForm(const std::string& currentGameId, const std::string& lang,
                                       const std::string& clickGameId, int type);
    void logCurrentAnswer() const;
    void parseGetCGNInfo();
    void parseClicked();

    CGNAPIDownloaderDelegate* delegate_ = nullptr;
    int kind_ = kNoKind;
    engine::HttpResponse* currentResponse_ = nullptr;
};
