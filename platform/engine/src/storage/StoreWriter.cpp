#include "storage/StoreWriter.h"

#include <utility>

#include "engine/base/Log.h"

namespace engine {

StoreWriter::StoreWriter(WriteFile write) : writeFile_(write), thread_(&StoreWriter::run, this) {}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

std::uint64_t StoreWriter::hand(std::string path, std::string text, bool keepOld) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ticket = ++handed_;
        // A snapshot of the same file that is replaced unwritten hands on its damaged copy.
        const bool replacedKeepsOld = next_ && next_->path == path && next_->keepOld;
        next_ = Snapshot{std::move(path), std::move(text), keepOld || replacedKeepsOld, ticket};
    }
    wake_.notify_one();
    return ticket;
}

bool StoreWriter::waitFor(std::uint64_t ticket) {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return done_ >= ticket; });
    return !failed_;
}

bool StoreWriter::lastWriteFailed() {
    std::lock_guard<std::mutex> lock(mutex_);
    return failed_;
}

// Stops only once nothing handed is left unwritten.
void StoreWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || next_; });
        if (!next_) return;
        Snapshot snapshot = std::move(*next_);
        next_.reset();
        snapshot.keepOld = snapshot.keepOld || snapshot.path == keepOldOwedFor_;
        lock.unlock();
        std::string error;
        const bool written = writeFile_(snapshot.path, snapshot.text, snapshot.keepOld, error);
        if (!written) log("KeyValueStore: cannot write %s (%s)", snapshot.path.c_str(), error.c_str());
        lock.lock();
        failed_ = !written;
        if (!written && snapshot.keepOld) {
            keepOldOwedFor_ = snapshot.path;
        } else if (snapshot.path == keepOldOwedFor_) {
            keepOldOwedFor_.clear();
        }
        done_ = snapshot.ticket;
        finished_.notify_all();
    }
}

}  // namespace engine
