#pragma once

namespace engine {
class Array;
}

class ImageConnection;
class JSONManager;

// The game-server requests and picture downloads a screen started, held until the screen
// goes so that it can detach them: once detached, a late answer reaches nobody. The board
// and status-frame screens keep one each.
class PendingTransfers {
public:
    PendingTransfers();
    // Detaches everything still held before letting it go.
    ~PendingTransfers();
    PendingTransfers(const PendingTransfers&) = delete;
    PendingTransfers& operator=(const PendingTransfers&) = delete;

    void add(JSONManager* request);
    void add(ImageConnection* download);

    // Clears the delegate of every request and download; they stay held.
    void detachAll();
    // Clears the delegate of every download and lets the downloads go.
    void detachAndDropDownloads();
    // Detaches and lets go of everything, and starts two new empty lists.
    void detachAndReplace();

    engine::Array* getRequests() const { return requests_; }
    engine::Array* getDownloads() const { return downloads_; }

private:
    void release();

    engine::Array* requests_ = nullptr;   // retained
    engine::Array* downloads_ = nullptr;  // retained
};
