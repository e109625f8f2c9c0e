/*
 * Fetches one picture with an HTTP GET and turns the body into a texture. startDownload names
 * requestDidReceiveResponse as the callback, and that method ends in one of two delegate calls:
 * the texture, or a failure for a missing answer, a failed transfer or a body that gives no
 * texture. Without a delegate both ends are silent.
 */
#include "crossgame/CGNImageDownloader.h"

#include "engine/network/HttpClient.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"
#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"
#include "server/ImageConnection.h"

CGNImageDownloader* CGNImageDownloader::create(const char* url) {
    return engine::createAutoreleased<CGNImageDownloader>(url);
}

CGNImageDownloader::~CGNImageDownloader() { delegate_ = nullptr; }

bool CGNImageDownloader::init(const char* url) {
    Node::init();
    url_ = url ? url : "";
    return true;
}

void CGNImageDownloader::startDownload() {
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setMethod(engine::HttpRequest::Method::Get);
    request->setUrl(url_);
    request->setResponseCallback(this, &CGNImageDownloader::requestDidReceiveResponse);
    engine::HttpClient::getInstance()->send(request);
}

void CGNImageDownloader::requestDidReceiveResponse(engine::HttpClient* /*sender*/, engine::HttpResponse* response) {
    // The delegate may give up its reference during the call, as CrossGameNetwork does by removing
    // the download from its list.
    engine::RefHolder keepAlive(this);
    if (!response || !response->isSucceeded()) {
        reportFailure();
        return;
    }
    engine::RefPtr<engine::Texture2D> texture = ImageConnection::textureFromPictureBytes(response->getBody());
    if (!texture) {
        reportFailure();
        return;
    }
    if (delegate_) delegate_->cgnImageDownloaderDidFinishLoadingWithTexture(texture.get(), this);
}

void CGNImageDownloader::reportFailure() {
    if (delegate_) delegate_->cgnImageDownloaderDidFail(this);
}
