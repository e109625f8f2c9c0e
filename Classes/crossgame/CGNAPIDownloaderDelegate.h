#pragma once

namespace engine {
class Dictionary;
class String;
}  // namespace engine

class CGNAPIDownloader;

// The receiver of one cross-game answer. The dictionary and texts are autoreleased: they
// live until the end of the current frame unless the receiver retains them.
class CGNAPIDownloaderDelegate {
public:
    virtual ~CGNAPIDownloaderDelegate() = default;

    // No answer came, or the transfer failed.
    virtual void cgnAPIDownloaderDidFail(CGNAPIDownloader* /*request*/) {}
    // The game list: on success the result and a null message; on a refusal a null result
    // and the server's message.
    virtual void cgnAPIDownloaderDidParseContent(engine::Dictionary* /*result*/, CGNAPIDownloader* /*request*/,
                                                 engine::String* /*message*/) {}
    // The click report's answer, whatever its status.
    virtual void cgnAPIDownloaderDidParseClickedWithDict(engine::Dictionary* /*result*/,
                                                         CGNAPIDownloader* /*request*/, engine::String* /*message*/) {}
};
