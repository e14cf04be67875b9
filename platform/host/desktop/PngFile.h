#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes and reads 8-bit RGBA PNG files from and to ARGB pixels (one uint32 per pixel, row by row, top
// row first), the layout the host's share call receives.
class PngFile {
public:
    // False when the sizes disagree or the file cannot be written; a half-written file is removed.
    static bool writeARGB(const std::string& path, const std::vector<uint32_t>& argb, int width, int height);
    static bool readARGB(const std::string& path, std::vector<uint32_t>& argb, int& width, int& height);
};
