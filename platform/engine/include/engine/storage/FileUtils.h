#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

// Finds resource files by name and reads them whole. A relative name is looked for in each
// search path in turn and the first one holding it wins; an absolute name stands for
// itself. The search paths start empty: whoever starts the game adds the assets folder.
// Safe to use from a loader thread while the main thread reads files too.
class FileUtils {
public:
    static FileUtils* getInstance();

    void setSearchPaths(const std::vector<std::string>& paths);
    // Appends, or puts first with `front`; a path already present is not added twice.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The path of the regular file the name stands for, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;

    // The whole file's bytes; false with `data` empty when it cannot be found or read.
    bool getDataFromFile(const std::string& name, std::vector<unsigned char>& data) const;
    // The whole file as text; "" when it cannot be found or read.
    std::string getStringFromFile(const std::string& name) const;

    // Where the game may write its own files, ending in '/'; "" (the working directory)
    // until the host sets it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }

private:
    FileUtils() = default;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
