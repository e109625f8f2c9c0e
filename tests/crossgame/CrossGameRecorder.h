/*
 * One recorder stands in for both delegate interfaces and turns each callback into an entry in a
 * single list, in order of arrival. A test sets it as delegate, pumps the main loop and then reads
 * the list. Containers and addresses are stored as strings, so the entries stay valid after the
 * request or download is gone.
 */
#pragma once

#include <string>
#include <vector>

#include "crossgame/CGNAPIDownloaderDelegate.h"
#include "crossgame/CGNImageDownloader.h"
#include "crossgame/CGNImageDownloaderDelegate.h"
#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"
#include "server/ContainerText.h"

namespace crossgame_testing {

// The calls a request's or a download's delegate received, their containers written out
// as text (they live only for the call).
class CrossGameRecorder : public CGNAPIDownloaderDelegate, public CGNImageDownloaderDelegate {
public:
    // Fields that a callback has no value for stay empty or 0, so a failed image has textureWidth
    // 0 and an API call has no url.
    struct Call {
        std::string operation;
        std::string result;
        std::string message;
        int textureWidth = 0;
        std::string url;
    };
    std::vector<Call> calls;
    // Holds a reference to each texture received, so tests can compare them later. Failures add
    // nothing here, so an index in this list matches one in calls only while every recorded call
    // is a finished image.
    std::vector<engine::RefPtr<engine::Texture2D>> textures;

    void cgnAPIDownloaderDidFail(CGNAPIDownloader*) override { calls.push_back({"didFail", "", "", 0, ""}); }
    void cgnAPIDownloaderDidParseContent(engine::Dictionary* result, CGNAPIDownloader*,
                                         engine::String* message) override {
        // A null container is written out as the text "null", which keeps a refusal's missing
        // result apart from an empty one.
        calls.push_back({"didParseContent", server_testing::containerText(result),
                         server_testing::containerText(message), 0, ""});
    }
    void cgnAPIDownloaderDidParseClickedWithDict(engine::Dictionary* result, CGNAPIDownloader*,
                                                 engine::String* message) override {
        calls.push_back({"didParseClicked", server_testing::containerText(result),
                         server_testing::containerText(message), 0, ""});
    }
    void cgnImageDownloaderDidFail(CGNImageDownloader* download) override {
        calls.push_back({"imageDidFail", "", "", 0, download->getURL()});
    }
    void cgnImageDownloaderDidFinishLoadingWithTexture(engine::Texture2D* texture,
                                                       CGNImageDownloader* download) override {
        calls.push_back({"imageDidFinish", "", "", texture->getPixelsWide(), download->getURL()});
        textures.emplace_back(texture);
    }
};

}  // namespace crossgame_testing
