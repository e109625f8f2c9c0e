/*
 * Turns resource names into file paths by trying an ordered list of folders, and reads whole files
 * found that way. Existence checks and loads share the same lookup, so a name means the same file
 * to both. The folder list and the writable folder are guarded by one mutex, held while they are
 * read or changed and released before the disk is touched.
 */
#include "engine/storage/FileUtils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace engine {

namespace {

// An empty path stays empty, so an empty search folder leaves names relative to the working
// directory; "res" becomes "res/".
std::string asFolder(const std::string& path) {
    if (path.empty() || path.back() == '/') return path;
    return path + '/';
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Reads until the end rather than trusting the size: a file may change while it is read.
bool readWhole(const std::string& path, std::vector<unsigned char>& data) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // Opening a directory read-only succeeds, so the type is checked on the descriptor itself,
    // which also covers a path that changed since the lookup.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    data.reserve(static_cast<std::size_t>(info.st_size));
    unsigned char buffer[16384];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            data.insert(data.end(), buffer, buffer + n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    return ok;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    // Never destroyed: objects torn down at exit (screens, the game's own singletons) still
    // use it from their destructors, after function-local statics made later are gone.
    static FileUtils* const utils = new FileUtils();
    return utils;
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::vector<std::string> folders;
    for (const std::string& path : paths) {
        std::string folder = asFolder(path);
        // Compared after the slash is added, so "res" and "res/" count as one folder, kept at its
        // first place.
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_ = std::move(folders);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::string folder = asFolder(path);
    std::lock_guard<std::mutex> lock(mutex_);
    // A folder already listed keeps its place, whatever `front` says.
    if (std::find(searchPaths_.begin(), searchPaths_.end(), folder) != searchPaths_.end()) return;
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), folder);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return "";
    if (isAbsolutePath(name)) return isRegularFile(name) ? name : "";
    // The loop walks a copy of the list, so the lock is not held during the stat calls.
    for (const std::string& folder : getSearchPaths()) {
        std::string candidate = folder + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::getDataFromFile(const std::string& name, std::vector<unsigned char>& data) const {
    data.clear();
    std::string path = fullPathForFilename(name);
    if (path.empty() || !readWhole(path, data)) {
        // A read that failed midway may have left bytes behind; callers get all of the file or an
        // empty vector.
        data.clear();
        return false;
    }
    return true;
}

// A missing file and an empty one both give ""; getDataFromFile tells them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::vector<unsigned char> data;
    if (!getDataFromFile(name, data)) return "";
    return std::string(data.begin(), data.end());
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The closing slash lets callers append a file name directly, as KeyValueStore does for its
    // default file.
    writablePath_ = asFolder(path);
}

}  // namespace engine
