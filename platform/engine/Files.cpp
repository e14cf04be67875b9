/*
 * Maps resource names to real files and reads or lists them. resolve() turns a bare name into a
 * prefixed full path by trying the search paths, hostPathLocked() turns a full path into a real
 * one, and readBytes() chains the two before it opens the file. One mutex guards the directories
 * and search paths. Methods ending in Locked run with it held and must not call the public ones,
 * which would lock it a second time.
 */
#include "engine/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace eng {

namespace {

// Callers join paths by plain concatenation and rely on this slash. An empty dir becomes "/", the
// file-system root.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// A packaged name must stay inside the package: relative, without ".." components.
bool safeRelative(const std::string& name) {
    if (name.empty() || name[0] == '/') {
        return false;
    }
    // Whole components are compared, so "a..b" passes while "a/../b" is refused.
    for (const auto& part : fs::path(name)) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

// The first variable that is set and not empty wins. This only builds the path; it does not create
// the directory.
std::string defaultWritableDir() {
    if (const char* env = std::getenv("TARVELO_WRITABLE_DIR"); env && *env) {
        return withSlash(env);
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
        return withSlash(std::string(data) + "/tarvelo");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return withSlash(std::string(home) + "/.local/share/tarvelo");
    }
    return withSlash((fs::temp_directory_path() / "tarvelo").string());
}

std::string defaultPackageRoot() {
    if (const char* env = std::getenv("TARVELO_PACKAGE_ROOT"); env && *env) {
        return withSlash(env);
    }
    return withSlash((fs::current_path() / "assets").string());
}

}  // namespace

Files* Files::instance() {
    static Files* files = new Files();
    return files;
}

// Both defaults are worked out once, so later changes to the environment or the working directory
// have no effect.
Files::Files() : writable_(defaultWritableDir()), packageRoot_(defaultPackageRoot()) {}

std::string Files::writableDir() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return writable_;
}

void Files::setWritableDir(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = withSlash(dir);
}

void Files::setPackageRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    packageRoot_ = withSlash(dir);
}

std::string Files::packageRoot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packageRoot_;
}

void Files::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    // Stored without prefix or trailing slash, as resolve() adds its own: "assets/maps/" is kept
    // as "maps".
    for (std::string p : paths) {
        while (!p.empty() && p.back() == '/') {
            p.pop_back();
        }
        if (startsWith(p, kPackagePrefix)) {
            p = p.substr(std::string(kPackagePrefix).size());
        }
        searchPaths_.push_back(p);
    }
}

std::vector<std::string> Files::searchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

std::string Files::hostPathLocked(const std::string& path) const {
    if (path.empty()) {
        return "";
    }
    if (path[0] == '/') {
        return path;
    }
    if (startsWith(path, kPackagePrefix)) {
        std::string rel = path.substr(std::string(kPackagePrefix).size());
        return safeRelative(rel) ? packageRoot_ + rel : "";
    }
    // A bare relative name has no host path; it has to go through resolve() first.
    return "";
}

std::string Files::hostPath(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hostPathLocked(path);
}

bool Files::isFileLocked(const std::string& hostPath) const {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return !hostPath.empty() && fs::is_regular_file(hostPath, ec);
}

std::string Files::resolve(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (name.empty()) {
        return "";
    }
    if (name[0] == '/' || startsWith(name, kPackagePrefix)) {
        return isFileLocked(hostPathLocked(name)) ? name : "";
    }
    if (!safeRelative(name)) {
        return "";
    }
    std::vector<std::string> order = searchPaths_;
    // The empty string stands for the package root. It is tried last unless the caller listed it,
    // in which case it keeps its place.
    if (std::find(order.begin(), order.end(), std::string()) == order.end()) {
        order.push_back(std::string());
    }
    for (const std::string& sp : order) {
        std::string rel = sp.empty() ? name : sp + "/" + name;
        // Checked again after joining, because setSearchPaths() accepts entries with ".." or a
        // leading slash.
        if (!safeRelative(rel)) {
            continue;
        }
        if (isFileLocked(packageRoot_ + rel)) {
            return std::string(kPackagePrefix) + rel;
        }
    }
    return "";
}

bool Files::exists(const std::string& path) const {
    if (path.empty()) {
        return false;
    }
    if (path[0] == '/' || startsWith(path, kPackagePrefix)) {
        // Locked only in this branch, because resolve() below takes the mutex itself.
        std::lock_guard<std::mutex> lock(mutex_);
        return isFileLocked(hostPathLocked(path));
    }
    return !resolve(path).empty();
}

std::vector<unsigned char> Files::readBytes(const std::string& path) const {
    std::string full = path;
    if (!path.empty() && path[0] != '/' && !startsWith(path, kPackagePrefix)) {
        // A failed lookup gives "", which hostPath() passes on as "", so the result is empty.
        full = resolve(path);
    }
    std::string host = hostPath(full);
    if (host.empty()) {
        return {};
    }
    std::ifstream in(host, std::ios::binary);
    if (!in) {
        return {};
    }
    // An empty file and an unreadable one look the same to the caller.
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Files::readText(const std::string& path) const {
    std::vector<unsigned char> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> Files::listPackaged(const std::string& folder) const {
    std::string rel = folder;
    if (startsWith(rel, kPackagePrefix)) {
        rel = rel.substr(std::string(kPackagePrefix).size());
    }
    while (!rel.empty() && rel.back() == '/') {
        rel.pop_back();
    }
    std::vector<std::string> names;
    // An empty folder is allowed and lists the package root itself.
    if (!rel.empty() && !safeRelative(rel)) {
        return names;
    }
    std::string dir = packageRoot() + rel;
    std::error_code ec;
    // Errors end the loop instead of throwing, so a missing folder gives an empty list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fec;
        if (it->is_regular_file(fec)) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory iteration has no defined order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace eng
