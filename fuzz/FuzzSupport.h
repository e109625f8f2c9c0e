#pragma once

// What the fuzz targets share: a quiet log (a line per input would slow the fuzzer to a
// crawl) and, for readers that take a file, one scratch file that each input is written to.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/base/Log.h"

namespace fuzz_support {

inline void require(bool holds) {
    if (!holds) std::abort();
}

inline void silenceTheLog() {
    engine::setLogSink([](const std::string&) {});
}

// A folder of this process's own, removed with what is in it when the process ends.
class ScratchFolder {
public:
    ScratchFolder() {
        // Memory-backed where there is such a folder: a write per input to disk is slow.
        const char* base = std::getenv("TMPDIR");
        if (!base || !*base) base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        path_ = std::string(base) + "/fuzz-XXXXXX";
        require(::mkdtemp(path_.data()) != nullptr);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The file `name` in the scratch folder; every call replaces its contents.
inline const std::string& scratchFileWith(const uint8_t* data, std::size_t size, const char* name) {
    static ScratchFolder folder;
    static const std::string path = folder.path() + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr);
    require(size == 0 || std::fwrite(data, 1, size, file) == size);
    require(std::fclose(file) == 0);
    return path;
}

}  // namespace fuzz_support
