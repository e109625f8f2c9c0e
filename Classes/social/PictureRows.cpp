/*
 * Keeps one picture slot per list row and fills it from the shared image cache or from a download.
 * The row index travels as the download's tag, which is how a finished picture finds its slot
 * again.
 */
#include "social/PictureRows.h"

#include "core/PendingTransfers.h"
#include "core/UserInfo.h"
#include "engine/base/Dictionary.h"
#include "engine/pictures/Texture2D.h"
#include "server/ImageConnection.h"

void PictureRows::add(engine::Sprite* picture) { pictures_.emplace_back(picture); }

engine::Sprite* PictureRows::at(std::size_t index) const {
    return index < pictures_.size() ? pictures_[index].get() : nullptr;
}

void PictureRows::load(const std::string& url, PendingTransfers& pending, ImageConnectionDelegate* delegate) {
    if (pictures_.empty() || url.empty()) return;
    // Works on the newest row, so call it right after add() and before the next one.
    const std::size_t row = pictures_.size() - 1;
    if (auto* cached = UserInfo::sharedInfo()->getImageCacheDict()->objectForKeyAs<engine::Texture2D>(url)) {
        if (engine::Sprite* picture = pictures_[row].get()) picture->setTexture(cached);
        return;
    }
    ImageConnection* download = ImageConnection::create(url.c_str());
    download->setTag(static_cast<int>(row));
    download->setDelegate(delegate);
    // Registered and given its delegate before starting, so the download is fully set up when it
    // begins.
    pending.add(download);
    download->startDownload();
}

void PictureRows::deliver(engine::Texture2D* texture, ImageConnection* download) {
    if (!texture || !download) return;
    // Cached before the row is looked up, so the picture is kept even when no row takes it.
    UserInfo::sharedInfo()->getImageCacheDict()->setObject(texture, download->getImageURL());
    const int row = download->getTag();
    if (row < 0) return;
    if (engine::Sprite* picture = at(static_cast<std::size_t>(row))) picture->setTexture(texture);
}
