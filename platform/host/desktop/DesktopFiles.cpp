/*
 * Turns resource names into paths that must lie below the resource root, and reads, lists or
 * copies only what passes that check. A refused name comes back as an empty path, which callers
 * test before touching the disk. Pictures are written to the data directory under fixed or
 * numbered names, and the outcome of each read or write goes to the host log.
 */
#include "host/desktop/DesktopFiles.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/HostClasses.h"
#include "host/desktop/HostLog.h"
#include "host/desktop/PngFile.h"

namespace fs = std::filesystem;

DesktopFiles::DesktopFiles(std::string resourceRoot, std::string dataDir, HostLog& log)
    : resourceRoot_(std::move(resourceRoot)), dataDir_(std::move(dataDir)), log_(log) {}

std::string DesktopFiles::resourcePath(const std::string& name) const {
    // Without a root nothing can be inside it, and a NUL would cut the path short once it reaches
    // the system as a C string.
    if (resourceRoot_.empty() || name.find('\0') != std::string::npos) {
        return "";
    }
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::absolute(resourceRoot_, ec), ec);
    if (ec) {
        return "";
    }
    const fs::path candidate = fs::path(name).is_absolute() ? fs::path(name) : root / name;
    // Resolves ".." and symbolic links before the comparison, so a link inside the root that
    // points elsewhere is judged by its target. The file need not exist.
    const fs::path resolved = fs::weakly_canonical(candidate, ec);
    if (ec) {
        return "";
    }
    // Inside the root, component by component (so "/res-other" is not inside "/res").
    auto r = root.begin();
    auto p = resolved.begin();
    for (; r != root.end(); ++r, ++p) {
        if (r->empty() && std::next(r) == root.end()) {
            break;  // a trailing separator of the root
        }
        // With root "/res", the name "../res-other/a" resolves to "/res-other/a" and fails at
        // "res-other"; the name ".." resolves to "/" and runs out of components first.
        if (p == resolved.end() || *p != *r) {
            return "";
        }
    }
    return resolved.string();
}

std::vector<std::string> DesktopFiles::listFolder(const std::string& name) const {
    std::vector<std::string> names;
    const std::string dir = resourcePath(name);
    std::error_code ec;
    if (!dir.empty() && fs::is_directory(dir, ec)) {
        for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
            names.push_back(e.path().filename().string());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the result the same from run to
    // run.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<unsigned char>> DesktopFiles::readAsset(const std::string& path) const {
    const std::string file = resourcePath(path);
    std::ifstream in(file, std::ios::binary);
    if (file.empty() || !in || fs::is_directory(file)) {
        log_.note(HostClasses::kAssetManager, "readAsset", "unreadable", HostLog::list({path}));
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    log_.note(HostClasses::kAssetManager, "readAsset", std::to_string(bytes.size()) + " bytes",
              HostLog::list({path}));
    return bytes;
}

void DesktopFiles::setWallpaper(const std::string& path) {
    const std::string source = resourcePath(path);
    std::error_code ec;
    if (source.empty() || !fs::is_regular_file(source, ec)) {
        log_.note(HostClasses::kAndroidUtils, "setWallpaper", "not a packaged picture",
                  HostLog::list({path}));
        return;
    }
    const fs::path target = fs::path(dataDir_) / "wallpaper.png";
    const fs::path partial = fs::path(dataDir_) / "wallpaper.png.part";
    // Copied beside the old wallpaper and renamed over it, so a failed copy never loses the old one.
    fs::copy_file(source, partial, fs::copy_options::overwrite_existing, ec);
    // Both names are in the data directory, so the rename replaces the old wallpaper in one step
    // instead of copying again.
    if (!ec) {
        fs::rename(partial, target, ec);
    }
    if (ec) {
        fs::remove(partial, ec);
        log_.note(HostClasses::kAndroidUtils, "setWallpaper", "could not be written", HostLog::list({path}));
        return;
    }
    log_.note(HostClasses::kAndroidUtils, "setWallpaper", "wrote", HostLog::list({path, target.string()}));
}

void DesktopFiles::shareImage(const std::vector<int32_t>& pixels, int width, int height) {
    // Sizes of zero or less are refused before the casts, which would turn a negative into a huge
    // number. Multiplying as size_t avoids int overflow, as with 65536 x 65536.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        log_.note(HostClasses::kAndroidUtils, "shareImage",
                  "refused: " + std::to_string(pixels.size()) + " pixels for " + std::to_string(width) + "x" +
                      std::to_string(height));
        return;
    }
    std::error_code ec;
    fs::path target;
    for (int n = 1;; ++n) {
        target = fs::path(dataDir_) / ("shared_" + std::to_string(n) + ".png");
        // Takes the lowest free number: with shared_1 and shared_3 present, the picture becomes
        // shared_2.
        if (!fs::exists(target, ec)) {
            break;
        }
    }
    // The conversion to unsigned keeps the bits: -1 becomes 0xFFFFFFFF, opaque white.
    const std::vector<uint32_t> argb(pixels.begin(), pixels.end());
    if (!PngFile::writeARGB(target.string(), argb, width, height)) {
        log_.note(HostClasses::kAndroidUtils, "shareImage", "could not write",
                  HostLog::list({target.string()}));
        return;
    }
    log_.note(HostClasses::kAndroidUtils, "shareImage", "wrote", HostLog::list({target.string()}));
}
