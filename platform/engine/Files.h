#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace eng {

// File lookup and the writable directory. Packaged resources live under a package root; their full paths
// start with "assets/", as on the device, and every read maps that prefix back to the package root.
class Files {
public:
    static Files* instance();
    static constexpr const char* kPackagePrefix = "assets/";

    std::string writableDir() const;              // always ends with '/'
    void setWritableDir(const std::string& dir);  // tests point it at a temp dir
    void setPackageRoot(const std::string& dir);  // root of the packaged resources
    std::string packageRoot() const;
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> searchPaths() const;
    // Full path of a packaged or absolute file, "" if none. Packaged names are tried under each search path
    // in order, then at the package root; names that climb out of the package ("..") are refused.
    std::string resolve(const std::string& name) const;
    bool exists(const std::string& path) const;
    std::string readText(const std::string& path) const;  // "" when unreadable
    std::vector<unsigned char> readBytes(const std::string& path) const;
    // Names of the regular files of a packaged folder, sorted.
    std::vector<std::string> listPackaged(const std::string& folder) const;
    // The real file-system path behind a full path ("assets/..." or absolute), "" when it cannot be mapped.
    std::string hostPath(const std::string& path) const;

private:
    Files();
    std::string hostPathLocked(const std::string& path) const;
    bool isFileLocked(const std::string& path) const;

    mutable std::mutex mutex_;
    std::string writable_;
    std::string packageRoot_;
    std::vector<std::string> searchPaths_;
};

}  // namespace eng
