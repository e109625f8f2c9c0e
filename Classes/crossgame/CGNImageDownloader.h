#pragma once

#include <string>

#include "crossgame/CGNImageDownloaderDelegate.h"
#include "engine/scene/Node.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Downloads one icon picture by URL and hands it to the delegate as a texture, on the main
// thread. The HTTP request keeps the download alive until its answer has been handled. A
// node only for its reference count and its tag, which belongs to the caller (the panel
// keeps the row there); never added to a scene.
class CGNImageDownloader : public engine::Node {
public:
    // Keeps its own copy of the URL; null is an empty URL.
    static CGNImageDownloader* create(const char* url);
    ~CGNImageDownloader() override;
    using engine::Node::init;
    virtual bool init(const char* url);

    // Null detaches: the answer is still received, and dropped.
    void setDelegate(CGNImageDownloaderDelegate* delegate) { delegate_ = delegate; }
    CGNImageDownloaderDelegate* getDelegate() const { return delegate_; }
    const std::string& getURL() const { return url_; }

    // GET of the URL, with the HTTP client's current time-outs; call once.
    void startDownload();
    // The HTTP client's callback, on the main thread.
    void requestDidReceiveResponse(engine::HttpClient* sender, engine::HttpResponse* response);

private:
    void reportFailure();

    CGNImageDownloaderDelegate* delegate_ = nullptr;
    std::string url_;
};
