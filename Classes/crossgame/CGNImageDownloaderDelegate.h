#pragma once

namespace engine {
class Texture2D;
}  // namespace engine

class CGNImageDownloader;

// The receiver of one downloaded icon. The texture lives for the length of the call
// unless the receiver retains it.
class CGNImageDownloaderDelegate {
public:
    virtual ~CGNImageDownloaderDelegate() = default;

    // The transfer failed or the answer was not a picture.
    virtual void cgnImageDownloaderDidFail(CGNImageDownloader* /*download*/) {}
    virtual void cgnImageDownloaderDidFinishLoadingWithTexture(engine::Texture2D* /*texture*/,
                                                               CGNImageDownloader* /*download*/) {}
};
