#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/pictures/Texture2D.h"

namespace engine {

// Textures by the full path of their picture file, loaded once and shared.
//
// A texture keeps its picture's size only, read from the file's header (PNG, JPEG, TIFF)
// without decoding the pixels. Asynchronous loads read it on the cache's own worker thread
// and report on the main thread, in a later pass of the main loop, in the order they were
// asked for. The cache holds a reference to each target until its report has run, so a
// target that everyone else let go still gets its call. A picture the cache already holds is reported at once, during the
// request; a picture it cannot load is never reported (the failure is logged).
class TextureCache {
public:
    using LoadedCallback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The cached texture of the picture, loading it now if needed; null (with a log line)
    // when it cannot be loaded. The cache keeps the texture; callers retain what they keep.
    Texture2D* addImage(const std::string& name);

    void addImageAsync(const std::string& name, Ref* target, LoadedCallback callback);
    template <class T, class Arg>
    void addImageAsync(const std::string& name, T* target, void (T::*callback)(Arg*)) {
        static_assert(std::is_convertible<Texture2D*, Arg*>::value, "the callback must take a texture");
        addImageAsync(name, target, [target, callback](Texture2D* texture) { (target->*callback)(texture); });
    }

    Texture2D* textureForKey(const std::string& name) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    // Drops the textures that nothing but the cache holds.
    void removeUnusedTextures();
    std::size_t textureCount() const { return textures_.size(); }

    // Targets waiting for a report (not yet called, not yet dropped).
    std::size_t pendingAsyncCount() const;
    // Blocks until the worker has decoded everything asked for so far. The reports still run
    // in the next pass of the main loop, as they always do.
    void waitForAsync();
    // Waits for the worker, drops every waiting target unreported and every texture: back
    // to the state of a new process (for tests and the host's shutdown).
    void reset();

private:
    struct Waiter {
        Ref* target;  // retained
        LoadedCallback callback;
    };
    struct Pending {
        std::string name;
        std::vector<Waiter> waiters;
    };
    struct PictureSize {
        int width = 0;
        int height = 0;  // 0 when the picture could not be loaded
        bool loaded() const { return width > 0 && height > 0; }
    };
    struct Decoded {
        std::string path;
        PictureSize size;
    };

    TextureCache();
    static PictureSize headerSize(const std::string& path);
    Texture2D* insert(const std::string& path, const std::string& name, const PictureSize& size);
    void queueForWorker(const std::string& path);
    void workerLoop();
    void deliverDecoded();
    void deliver(Decoded& decoded);
    static void dropWaiters(std::vector<Waiter>& waiters);

    // Main thread only.
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_map<std::string, Pending> pending_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::string> queue_;
    std::vector<Decoded> decoded_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
