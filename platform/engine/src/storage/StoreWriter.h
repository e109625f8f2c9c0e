#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Writes the settings store's snapshots on a thread of its own, as the platform's own
// preferences do with their asynchronous apply: a flush costs the main loop only the
// snapshot's text, never the sync. A snapshot handed while another is waiting replaces it
// (each is the whole file, so the newest holds all the older one did); a caller whose next
// step needs its values on disk waits for its ticket.
class StoreWriter {
public:
    // Writes `text` durably to `path`, keeping the old file as damaged when `keepOld`;
    // false with the reason in `error`.
    using WriteFile = bool (*)(const std::string& path, const std::string& text, bool keepOld, std::string& error);

    explicit StoreWriter(WriteFile write);
    // Writes what was handed, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // The ticket of this snapshot, for waitFor().
    std::uint64_t hand(std::string path, std::string text, bool keepOld);
    // Until the snapshot of `ticket` or a newer one has been written or has failed; true
    // when the newest write that finished reached the disk.
    bool waitFor(std::uint64_t ticket);
    // True when the newest write that finished could not be made.
    bool lastWriteFailed();

private:
    struct Snapshot {
        std::string path;
        std::string text;
        bool keepOld = false;
        std::uint64_t ticket = 0;
    };

    void run();

    WriteFile writeFile_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::optional<Snapshot> next_;
    std::uint64_t handed_ = 0;
    std::uint64_t done_ = 0;
    bool failed_ = false;
    // The file whose damaged copy is not yet kept aside, because the write that was to
    // replace it failed; empty when none. Only a later write of that file keeps it.
    std::string keepOldOwedFor_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine
