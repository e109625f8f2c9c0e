#pragma once

namespace engine {
class Texture2D;
}  // namespace engine

class ImageConnection;

// The receiver of one downloaded picture. The texture lives for the length of the call
// unless the receiver retains it (the picture cache and the sprite that shows it do).
class ImageConnectionDelegate {
public:
    virtual ~ImageConnectionDelegate() = default;

    // The transfer failed, the answer was not a picture, or the URL could not be fetched.
    virtual void imageConnectionDidFail(ImageConnection* /*download*/) {}
    virtual void imageConnectionDidFinishLoadingWithTexture(engine::Texture2D* /*texture*/,
                                                            ImageConnection* /*download*/) {}
};
