/*
 * Turns a text font description and its page images into lookup tables for glyphs, kerning pairs
 * and pages. load() resolves the path and looks in a process-wide map under a mutex; on a miss it
 * hands the text to init(), which splits lines with fields(), converts values with number(), loads
 * the pages through SurfaceCache and then checks that each glyph points at a loaded page. A font
 * enters the map after init() succeeds, so a failed load is tried again on the next call. The
 * lookups that follow do not change the font.
 */
#include "engine/render/GlyphSheetFont.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/render/SurfaceCache.h"

#include <mutex>
#include <sstream>

namespace eng {

namespace {

// "key=value key="quoted value" ..." after the tag word of one line.
std::map<std::string, std::string> fields(const std::string& line, std::string& tag) {
    std::map<std::string, std::string> out;
    size_t i = 0;
    const size_t n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
    };
    skipSpace();
    const size_t tagStart = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        ++i;
    }
    tag = line.substr(tagStart, i - tagStart);
    while (i < n) {
        skipSpace();
        const size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        const std::string key = line.substr(keyStart, i - keyStart);
        // A word with no '=' is dropped. The scan stopped at a blank or at the end of the line, so
        // the next pass still moves forward.
        if (i >= n || line[i] != '=') {
            continue;
        }
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            const size_t close = line.find('"', i + 1);
            // A quote that is never closed takes the rest of the line as its value.
            const size_t end = close == std::string::npos ? n : close;
            value = line.substr(i + 1, end - i - 1);
            i = close == std::string::npos ? n : close + 1;
        } else {
            const size_t start = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                ++i;
            }
            value = line.substr(start, i - start);
        }
        // A repeated key keeps its last value; a value with nothing before its '=' is thrown away.
        if (!key.empty()) {
            out[key] = value;
        }
    }
    return out;
}

// Leaves `out` untouched when the key is absent or its value is rejected. init() relies on this to
// keep defaults for optional fields.
bool number(const std::map<std::string, std::string>& f, const char* key, int& out) {
    auto it = f.find(key);
    if (it == f.end()) {
        return false;
    }
    try {
        size_t used = 0;
        const long v = std::stol(it->second, &used);
        // The whole value must be a number: "12px" stops after 2 of 4 characters and is refused.
        // The range limit keeps later int sums of offsets and sizes far from overflow. Values too
        // big for a long throw and end in the catch below.
        if (used != it->second.size() || v < -1000000 || v > 1000000) {
            return false;
        }
        out = static_cast<int>(v);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

// Fonts are keyed by resolved path, so two names that resolve to one file share one font. The
// map's reference backs the returned pointer, so a caller has nothing to release.
GlyphSheetFont* GlyphSheetFont::load(const std::string& fntFile) {
    static std::mutex mutex;
    // Allocated and not deleted, so the cached fonts are not torn down by static destructors at
    // exit.
    static auto* loaded = new std::map<std::string, GlyphSheetFont*>();
    Files* files = Files::instance();
    const std::string full = files->resolve(fntFile);
    if (full.empty()) {
        logf("GlyphSheetFont: no file %s", fntFile.c_str());
        return nullptr;
    }
    // Held through parsing and page loading too, so two threads asking for the same new font
    // cannot both build it.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = loaded->find(full);
    if (it != loaded->end()) {
        return it->second;
    }
    const size_t slash = full.find_last_of('/');
    // Keeps the trailing slash, as init() joins by plain concatenation: "fonts/a.fnt" gives
    // "fonts/".
    const std::string dir = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
    auto* font = new GlyphSheetFont();
    std::string error;
    if (!font->init(files->readText(full), dir, &error)) {
        logf("GlyphSheetFont: %s: %s", full.c_str(), error.c_str());
        font->release();
        return nullptr;
    }
    loaded->emplace(full, font);  // the map keeps the first reference
    return font;
}

// Expects a freshly made font, because the tables and the page list are added to and not cleared.
// On false the font may be partly filled and should be dropped, as load() does. Lines with other
// tags are skipped.
bool GlyphSheetFont::init(const std::string& text, const std::string& baseDir, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    std::istringstream in(text);
    std::string line;
    std::map<int, std::string> pageFiles;
    int pages = -1;
    bool common = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string tag;
        const auto f = fields(line, tag);
        if (tag == "common") {
            if (!number(f, "lineHeight", lineHeight_) || !number(f, "base", base_) || lineHeight_ <= 0) {
                return fail("line " + std::to_string(lineNo) + ": common needs lineHeight and base");
            }
            // Optional: without a usable count `pages` stays -1 and the count check further down
            // is skipped.
            number(f, "pages", pages);
            common = true;
        } else if (tag == "page") {
            int id = 0;
            auto file = f.find("file");
            if (!number(f, "id", id) || id < 0 || id > 255 || file == f.end() || file->second.empty()) {
                return fail("line " + std::to_string(lineNo) + ": page needs id and file");
            }
            if (file->second.find("..") != std::string::npos || file->second[0] == '/') {
                return fail("line " + std::to_string(lineNo) + ": page file outside the font's folder");
            }
            pageFiles[id] = file->second;
        } else if (tag == "char") {
            Char c;
            int id = 0;
            if (!number(f, "id", id) || id < 0 || !number(f, "x", c.x) || !number(f, "y", c.y) ||
                !number(f, "width", c.width) || !number(f, "height", c.height) ||
                !number(f, "xadvance", c.xadvance)) {
                return fail("line " + std::to_string(lineNo) +
                            ": char needs id, x, y, width, height, xadvance");
            }
            // These three may be missing; Char's zeros then stand, which means no offset and page
            // 0.
            number(f, "xoffset", c.xoffset);
            number(f, "yoffset", c.yoffset);
            number(f, "page", c.page);
            chars_[static_cast<uint32_t>(id)] = c;
        } else if (tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (number(f, "first", first) && number(f, "second", second) && number(f, "amount", amount)) {
                kernings_[{static_cast<uint32_t>(first), static_cast<uint32_t>(second)}] = amount;
            }
        }
    }
    if (!common) {
        return fail("no common line");
    }
    // Duplicate page ids share one entry in the map, so they count once here.
    if (pageFiles.empty() || (pages >= 0 && static_cast<int>(pageFiles.size()) != pages)) {
        return fail("pages missing");
    }
    // Ids must run from 0 without gaps, since a page's id becomes its index in pages_. Ids 0 and 2
    // pass a count of 2 but fail here at page 1.
    for (int i = 0; i < static_cast<int>(pageFiles.size()); ++i) {
        auto it = pageFiles.find(i);
        if (it == pageFiles.end()) {
            return fail("page " + std::to_string(i) + " missing");
        }
        Surface* s = SurfaceCache::instance()->load(baseDir + it->second);
        if (!s) {
            return fail("page image " + it->second + " will not load");
        }
        pages_.emplace_back(s);
    }
    // Done after the whole text is read, so char lines may come before page lines.
    // GlyphSheetText::draw() indexes its per-page lists with this number unchecked and depends on
    // the test.
    for (const auto& c : chars_) {
        if (c.second.page < 0 || c.second.page >= static_cast<int>(pages_.size())) {
            return fail("char " + std::to_string(c.first) + " on a page that does not exist");
        }
    }
    return true;
}

// The pointer leads into the font's own table, so it must not outlive the font.
const GlyphSheetFont::Char* GlyphSheetFont::find(uint32_t id) const {
    auto it = chars_.find(id);
    return it != chars_.end() ? &it->second : nullptr;
}

int GlyphSheetFont::kerning(uint32_t first, uint32_t second) const {
    auto it = kernings_.find({first, second});
    return it != kernings_.end() ? it->second : 0;
}

Surface* GlyphSheetFont::page(int index) const {
    return index >= 0 && index < static_cast<int>(pages_.size()) ? pages_[static_cast<size_t>(index)].get()
                                                                 : nullptr;
}

}  // namespace eng
