#include "engine/pictures/TextureCache.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/pictures/Image.h"
#include "pictures/PictureHeader.h"
#include "engine/scene/Director.h"
#include "storage/ResourcePath.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

// The director is made first so that it outlives the cache, whose worker posts to it.
// Pictures still loading at a reset belong to the old state: their targets are let go
// unreported.
TextureCache::TextureCache() {
    Director::getInstance()->addResetHook([this] { reset(); });
}

TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& entry : pending_) dropWaiters(entry.second.waiters);
}

Texture2D* TextureCache::insert(const std::string& path, const std::string& name, const PictureSize& size) {
    auto* texture = new Texture2D();
    if (!texture->initWithPictureFile(path, size.width, size.height)) {
        delete texture;
        return nullptr;
    }
    texture->setName(name);
    textures_[path] = texture;
    texture->release();  // the cache's reference is the one left
    return texture;
}

// The texture keeps no pixels, so its size is read from the file's header alone: a file
// whose header is sound but whose pixels are not is cached, and its texture draws nothing
// (the renderer decodes the file when it draws, and refuses it then).
TextureCache::PictureSize TextureCache::headerSize(const std::string& path) {
    PictureHeader header;
    std::string error;
    if (!PictureHeader::read(path, PictureLimits{}, header, error)) {
        log("TextureCache: cannot load \"%s\": %s", path.c_str(), error.c_str());
        return {};
    }
    return {header.width, header.height};
}

Texture2D* TextureCache::addImage(const std::string& name) {
    std::string path = resolveResourcePath(name);
    if (path.empty()) {
        log("TextureCache: no picture name given");
        return nullptr;
    }
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    PictureSize size = headerSize(path);
    if (!size.loaded()) return nullptr;
    return insert(path, name, size);
}

void TextureCache::addImageAsync(const std::string& name, Ref* target, LoadedCallback callback) {
    std::string path = resolveResourcePath(name);
    if (path.empty()) {
        log("TextureCache: no picture name given");
        return;
    }
    auto it = textures_.find(path);
    if (it != textures_.end()) {
        RefPtr<Texture2D> texture = it->second;
        RefHolder hold(target);
        if (callback) callback(texture.get());
        return;
    }
    safeRetain(target);
    Pending& pending = pending_[path];
    bool first = pending.waiters.empty();
    if (first) pending.name = name;
    pending.waiters.push_back({target, std::move(callback)});
    // One decode serves every request for the same picture.
    if (first) queueForWorker(path);
}

void TextureCache::queueForWorker(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(path);
    if (!worker_.joinable()) worker_ = std::thread(&TextureCache::workerLoop, this);
    wake_.notify_one();
}

void TextureCache::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        // Nothing here touches a reference count that the main thread can see.
        PictureSize size = headerSize(path);
        lock.lock();
        decoded_.push_back({std::move(path), size});
        // Posted before the worker reports itself idle, so a waiter that saw it idle knows
        // the delivery is already queued for the next pass.
        Director::getInstance()->runOnMainThread([this] { deliverDecoded(); });
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

void TextureCache::deliverDecoded() {
    std::vector<Decoded> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ready.swap(decoded_);
    }
    for (Decoded& decoded : ready) deliver(decoded);
}

void TextureCache::deliver(Decoded& decoded) {
    auto it = pending_.find(decoded.path);
    Pending pending;
    if (it != pending_.end()) {
        pending = std::move(it->second);
        pending_.erase(it);
    }
    auto cached = textures_.find(decoded.path);
    RefPtr<Texture2D> texture = cached != textures_.end() ? cached->second.get() : nullptr;
    if (!texture && decoded.size.loaded()) texture = insert(decoded.path, pending.name, decoded.size);
    if (!texture) {
        if (!pending.waiters.empty())
            log("TextureCache: \"%s\" could not be loaded; %zu request(s) go unreported", pending.name.c_str(),
                pending.waiters.size());
        dropWaiters(pending.waiters);
        return;
    }
    // A callback may ask for more pictures or clear the cache: it works on this copy only.
    for (Waiter& waiter : pending.waiters) {
        if (waiter.callback) waiter.callback(texture.get());
        safeRelease(waiter.target);
        waiter.target = nullptr;
    }
}

void TextureCache::dropWaiters(std::vector<Waiter>& waiters) {
    std::vector<Waiter> dropped;
    dropped.swap(waiters);
    for (Waiter& waiter : dropped) safeRelease(waiter.target);
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    auto it = textures_.find(resolveResourcePath(name));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(resolveResourcePath(name)); }

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, RefPtr<Texture2D>> old;
    old.swap(textures_);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second->referenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

std::size_t TextureCache::pendingAsyncCount() const {
    std::size_t count = 0;
    for (const auto& entry : pending_) count += entry.second.waiters.size();
    return count;
}

void TextureCache::waitForAsync() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void TextureCache::reset() {
    waitForAsync();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        decoded_.clear();
    }
    std::unordered_map<std::string, Pending> pending;
    pending.swap(pending_);
    for (auto& entry : pending) dropWaiters(entry.second.waiters);
    removeAllTextures();
}

}  // namespace engine
