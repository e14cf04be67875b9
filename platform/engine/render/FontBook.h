#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

namespace eng {

// Glyph shapes and metrics of TrueType fonts, rendered with FreeType and cached per font, pixel size,
// outline thickness and code point. A font file that cannot be opened gets fixed fallback metrics (advance
// half the size, line height the size) and box glyphs, so that layouts stay deterministic without fonts.
// Thread-safe.
class FontBook {
public:
    struct Glyph {
        int width = 0;  // coverage bitmap, rows top-down
        int height = 0;
        int left = 0;  // bitmap origin relative to the pen: right and up
        int top = 0;
        float advance = 0.f;
        std::vector<uint8_t> coverage;
    };
    struct Metrics {
        float ascender = 0.f;   // above the baseline
        float descender = 0.f;  // below it, negative
        float lineHeight = 0.f;
        bool fallback = false;
    };

    static FontBook* instance();
    ~FontBook();

    // `font` is a packaged or absolute path; `pixelSize` at least 1.
    Metrics metrics(const std::string& font, int pixelSize);
    // The glyph, or its stroke `outline` pixels wide when outline > 0. The pointer stays valid for the
    // life of the book.
    const Glyph* glyph(const std::string& font, int pixelSize, uint32_t codepoint, int outline = 0);
    // The font's own kerning between two code points, in pixels.
    float kerning(const std::string& font, int pixelSize, uint32_t left, uint32_t right);
    size_t cachedGlyphs() const;

private:
    struct Face;
    FontBook();
    Face* face(const std::string& font, int pixelSize);
    Glyph render(Face* face, int pixelSize, uint32_t codepoint, int outline);

    mutable std::mutex mutex_;
    void* library_ = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces_;
    std::map<std::tuple<std::string, int, int, uint32_t>, std::unique_ptr<Glyph>> glyphs_;
    std::map<std::string, bool> missing_;
};

}  // namespace eng
