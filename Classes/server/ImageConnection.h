#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"
#include "server/ImageConnectionDelegate.h"

namespace engine {
class HttpClient;
class HttpResponse;
}  // namespace engine

// Downloads one picture by URL and hands it to the delegate as a texture, on the main
// thread. The HTTP request keeps the download alive until its answer has been handled.
// A node only for its reference count and its tag, which belongs to the caller (the list
// screens keep the row's index there); it is never added to a scene.
class ImageConnection : public engine::Node {
public:
    static constexpr std::size_t kMaxURLLength = 199;

    // Keeps its own copy of the URL. A null URL or one longer than kMaxURLLength still
    // makes a download, whose start fetches nothing and reports a failure on the next pass
    // of the main loop, so a caller needs no path of its own for such a record.
    static ImageConnection* create(const char* url);
    ~ImageConnection() override;
    virtual bool initWithURL(const char* url);

    // Null detaches: the answer is still received, and dropped.
    void setDelegate(ImageConnectionDelegate* delegate) { delegate_ = delegate; }
    ImageConnectionDelegate* getDelegate() const { return delegate_; }
    const char* getImageURL() const { return url_.c_str(); }

    // GET of the URL, with the HTTP client's current time-outs.
    void startDownload();
    // The HTTP client's callback, on the main thread.
    void requestDidReceiveResponse(engine::HttpClient* sender, engine::HttpResponse* response);

    // The texture of picture bytes, the format told by the bytes themselves; null when they
    // are not a picture that decodes.
    static engine::RefPtr<engine::Texture2D> textureFromPictureBytes(const std::vector<char>& bytes);

private:
    void reportFailure();
    void reportFailureOnNextPass();

    ImageConnectionDelegate* delegate_ = nullptr;
    std::string url_;
    bool fetchable_ = false;
};
