#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class HostLog;

// The files of the desktop host: the packaged resources it reads below the resource root (assets and
// asset folders), and the pictures it leaves in the data directory (the wallpaper and shared pictures).
// What each did is a note in the host log.
class DesktopFiles {
public:
    DesktopFiles(std::string resourceRoot, std::string dataDir, HostLog& log);

    // The file below the resource root that `name` names; empty when it would leave the root.
    std::string resourcePath(const std::string& name) const;
    // The names in a packaged folder, sorted; empty when there is no such folder.
    std::vector<std::string> listFolder(const std::string& name) const;
    // nullopt when the packaged file cannot be read.
    std::optional<std::vector<unsigned char>> readAsset(const std::string& path) const;

    // Copies a packaged picture to "wallpaper.png", keeping the old one when the copy fails.
    void setWallpaper(const std::string& path);
    // Writes the ARGB pixels as the first free "shared_<n>.png".
    void shareImage(const std::vector<int32_t>& pixels, int width, int height);

private:
    std::string resourceRoot_;
    std::string dataDir_;
    HostLog& log_;
};
