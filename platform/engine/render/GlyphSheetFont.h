#pragma once

#include "engine/Counted.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace eng {

// A bitmap font in the BMFont text format: the ".fnt" description and its page images (next to it).
// Loaded fonts are kept for the process by path.
class GlyphSheetFont : public Counted {
public:
    struct Char {
        int x = 0, y = 0, width = 0, height = 0;  // in the page, texels from the top-left
        int xoffset = 0, yoffset = 0;             // from the pen and the line top, y down
        int xadvance = 0;
        int page = 0;
    };

    // Cached; nullptr (with a log line) when the file is missing or malformed or a page will not load.
    static GlyphSheetFont* load(const std::string& fntFile);
    // Parses description text; pages are loaded relative to `baseDir`.
    bool init(const std::string& text, const std::string& baseDir, std::string* error);

    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    const Char* find(uint32_t id) const;
    int kerning(uint32_t first, uint32_t second) const;
    Surface* page(int index) const;
    size_t pageCount() const { return pages_.size(); }

private:
    int lineHeight_ = 0;
    int base_ = 0;
    std::map<uint32_t, Char> chars_;
    std::map<std::pair<uint32_t, uint32_t>, int> kernings_;
    std::vector<Ptr<Surface>> pages_;
};

}  // namespace eng
