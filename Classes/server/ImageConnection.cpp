/*
 * Fetches a picture over HTTP, decodes it into a texture and tells the delegate how it went.
 * startDownload either sends the request or schedules a failure; the response callback then
 * decodes the body and makes one delegate call. The delegate is a plain pointer that is not owned,
 * so it has to be detached before it is destroyed.
 */
#include "server/ImageConnection.h"

#include <cstring>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/pictures/Image.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scheduler.h"
#include "engine/pictures/Texture2D.h"

namespace {

// Friend and icon pictures never fill more than the screen: anything beyond this is refused
// from its header, before its pixels take any memory (a few bytes could claim a gigabyte).
constexpr engine::PictureLimits kPictureLimits{2048, 2048u * 2048};

}  // namespace


// The result is autoreleased, so a caller that wants it for longer has to retain it.
ImageConnection* ImageConnection::create(const char* url) {
    auto* download = new ImageConnection();
    if (!download->initWithURL(url)) {
        delete download;
        return nullptr;
    }
    download->autorelease();
    return download;
}

ImageConnection::~ImageConnection() { delegate_ = nullptr; }

bool ImageConnection::initWithURL(const char* url) {
    if (!Node::init()) return false;
    std::size_t length = url ? std::strlen(url) : 0;
    url_ = url ? std::string(url, length) : std::string();
    // An empty URL is refused like a null one; 199 characters pass and 200 do not. The text is
    // kept either way, so getImageURL still returns it.
    fetchable_ = length > 0 && length <= kMaxURLLength;
    return true;
}

void ImageConnection::startDownload() {
    if (!fetchable_) {
        // Deferred so that the delegate is not called from inside startDownload, while the caller
        // may still be setting up.
        reportFailureOnNextPass();
        return;
    }
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Get);
    request->setUrl(url_);
    request->setResponseCallback(this, &ImageConnection::requestDidReceiveResponse);
    engine::HttpClient::getInstance()->send(request);
}

// Made directly rather than through the texture cache: the receivers keep their own
// cache, keyed by URL.
engine::RefPtr<engine::Texture2D> ImageConnection::textureFromPictureBytes(const std::vector<char>& bytes) {
    engine::RefPtr<engine::Texture2D> texture;
    auto* picture = new engine::Image();
    if (picture->initWithImageData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kPictureLimits)) {
        auto* made = new engine::Texture2D();
        if (made->initWithImage(picture)) texture = made;
        // Drops the reference from new. After a successful load the RefPtr holds its own; after a
        // failed one this frees the texture and the result stays null.
        made->release();
    }
    picture->release();
    return texture;
}

void ImageConnection::requestDidReceiveResponse(engine::HttpClient* /*sender*/, engine::HttpResponse* response) {
    // The delegate may release its last reference to this download during the call.
    engine::RefHolder keepAlive(this);
    if (!response || !response->isSucceeded()) {
        reportFailure();
        return;
    }
    engine::RefPtr<engine::Texture2D> texture = textureFromPictureBytes(response->getBody());
    if (!texture) {
        reportFailure();
        return;
    }
    if (delegate_) delegate_->imageConnectionDidFinishLoadingWithTexture(texture.get(), this);
}

void ImageConnection::reportFailure() {
    if (delegate_) delegate_->imageConnectionDidFail(this);
}

void ImageConnection::reportFailureOnNextPass() {
    engine::Director::getInstance()->getScheduler()->schedule(
        this, "reportFailureOnNextPass",
        [this](float) {
            engine::RefHolder keepAlive(this);
            reportFailure();
        },
        0, 0);
}
