#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Sprite.h"

namespace engine {
class Texture2D;
}

class ImageConnection;
class ImageConnectionDelegate;
class PendingTransfers;

// The row pictures of a list (the message box, the invitation and heart-request lists):
// one picture sprite per row, at the row's index, that takes the player's picture from the
// profile's picture cache or from a download started for it.
class PictureRows {
public:
    // Appends row `count()`'s default picture; a row whose picture could not be built keeps
    // its place with none.
    void add(engine::Sprite* picture);
    // Lets go of every row picture, before the list is built again.
    void clear() { pictures_.clear(); }
    std::size_t count() const { return pictures_.size(); }
    engine::Sprite* at(std::size_t index) const;

    // The last added row shows the picture at `url`: at once from the cache, or when the
    // download, held in `pending` and tagged with the row's index, brings it. An empty URL
    // keeps the default picture.
    void load(const std::string& url, PendingTransfers& pending, ImageConnectionDelegate* delegate);
    // A download's picture: cached under its URL, and shown on its row when the list still
    // has that row. A download started for an earlier list may name a row past the end of
    // this one: its picture is only cached.
    void deliver(engine::Texture2D* texture, ImageConnection* download);

private:
    std::vector<engine::RefPtr<engine::Sprite>> pictures_;
};
