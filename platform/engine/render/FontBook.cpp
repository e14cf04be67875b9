/*
 * Loads fonts through FreeType and serves metrics, kerning and rendered glyphs from caches. The
 * public queries take mutex_, then use face(), which opens a font once per pixel size and marks it
 * as fallback if that fails. glyph() stores what render() produces under font, size, outline and
 * code point. Since FreeType faces and the caches are shared, face() and render() must run with
 * the mutex held.
 */
#include "engine/render/FontBook.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <cmath>

namespace eng {

struct FontBook::Face {
    std::vector<unsigned char> bytes;  // FreeType reads the font from here for the face's life
    FT_Face face = nullptr;
    bool fallback = false;
    ~Face() {
        // The destructor body runs before `bytes` is destroyed, so FreeType can still reach the
        // font data while closing the face.
        if (face) {
            FT_Done_Face(face);
        }
    }
};

FontBook* FontBook::instance() {
    // The shared book is never deleted, so glyph pointers taken from it last until the process
    // ends.
    static FontBook* book = new FontBook();
    return book;
}

FontBook::FontBook() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        logf("FontBook: FreeType did not start; every font uses the fallback metrics");
        lib = nullptr;
    }
    library_ = lib;
}

FontBook::~FontBook() {
    // Faces must go first: FT_Done_FreeType also frees any face still open, and ~Face would then
    // free it again.
    faces_.clear();
    if (library_) {
        FT_Done_FreeType(static_cast<FT_Library>(library_));
    }
}

FontBook::Face* FontBook::face(const std::string& font, int pixelSize) {
    auto key = std::make_pair(font, pixelSize);
    auto it = faces_.find(key);
    if (it != faces_.end()) {
        return it->second.get();
    }
    auto f = std::make_unique<Face>();
    const std::string full = font.empty() ? std::string() : Files::instance()->resolve(font);
    if (library_ && !full.empty()) {
        f->bytes = Files::instance()->readBytes(full);
    }
    // The order matters: without a library or a file `bytes` stays empty, and the test stops
    // before FreeType is called.
    if (f->bytes.empty() ||
        FT_New_Memory_Face(static_cast<FT_Library>(library_), f->bytes.data(),
                           static_cast<FT_Long>(f->bytes.size()), 0, &f->face) != 0 ||
        FT_Set_Pixel_Sizes(f->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        // The face may have opened and only the size been refused. It is closed and nulled here so
        // that ~Face does not close it twice.
        if (f->face) {
            FT_Done_Face(f->face);
            f->face = nullptr;
        }
        f->fallback = true;
        // A label made before its font is chosen asks with no name: that is not a missing font.
        if (!font.empty() && !missing_[font]) {
            missing_[font] = true;
            logf("FontBook: cannot open font %s; using fallback metrics", font.c_str());
        }
    }
    Face* raw = f.get();
    // Failed fonts are cached too, so the file is not tried again at this size; missing_ is keyed
    // by name alone and limits the log to one line per font.
    faces_.emplace(key, std::move(f));
    return raw;
}

FontBook::Metrics FontBook::metrics(const std::string& font, int pixelSize) {
    if (pixelSize < 1) {
        pixelSize = 1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Face* f = face(font, pixelSize);
    Metrics m;
    if (f->fallback) {
        // At 20 pixels this gives 16 above the baseline, 4 below it and a line height of 20.
        m.ascender = pixelSize * 0.8f;
        m.descender = -pixelSize * 0.2f;
        m.lineHeight = static_cast<float>(pixelSize);
        m.fallback = true;
        return m;
    }
    const FT_Size_Metrics& sm = f->face->size->metrics;
    // FreeType reports these in 1/64 pixel: 1216 means 19 pixels.
    m.ascender = sm.ascender / 64.f;
    m.descender = sm.descender / 64.f;
    m.lineHeight = sm.height / 64.f;
    return m;
}

FontBook::Glyph FontBook::render(Face* f, int pixelSize, uint32_t codepoint, int outline) {
    Glyph g;
    if (f->fallback) {
        g.advance = pixelSize * 0.5f;
        if (codepoint == ' ' || codepoint == '\t') {
            return g;
        }
        // A box glyph: 0.4 x 0.6 of the size standing on the baseline, grown by the outline.
        g.width = std::max(1, static_cast<int>(std::lround(pixelSize * 0.4f))) + 2 * outline;
        g.height = std::max(1, static_cast<int>(std::lround(pixelSize * 0.6f))) + 2 * outline;
        g.left = static_cast<int>(std::lround(pixelSize * 0.05f)) - outline;
        g.top = g.height - outline;
        g.coverage.assign(static_cast<size_t>(g.width) * g.height, 255);
        return g;
    }
    FT_Face face = f->face;
    if (FT_Load_Char(face, codepoint, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) {
        return g;
    }
    // Taken before stroking, so outlined and plain glyphs advance the pen equally and can be laid
    // over each other.
    g.advance = face->glyph->advance.x / 64.f;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) {
        return g;
    }
    if (outline > 0 && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(static_cast<FT_Library>(library_), &stroker) == 0) {
            // The radius is in 1/64 pixel, so 2 pixels become 128.
            FT_Stroker_Set(stroker, outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
            // The outside border only, so the outline is the glyph grown by its thickness.
            FT_Glyph_StrokeBorder(&shape, stroker, 0, 1);
            FT_Stroker_Done(stroker);
        }
    }
    // The last argument makes FreeType free the old glyph when it swaps in the bitmap; on failure
    // `shape` is unchanged. Either way one FT_Done_Glyph below releases it.
    if (FT_Glyph_To_Bitmap(&shape, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bmp = reinterpret_cast<FT_BitmapGlyph>(shape);
        g.width = static_cast<int>(bmp->bitmap.width);
        g.height = static_cast<int>(bmp->bitmap.rows);
        g.left = bmp->left;
        g.top = bmp->top;
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y) {
            // Rows are copied singly because the pitch can be larger than the width, while
            // `coverage` is packed without padding.
            const unsigned char* row = bmp->bitmap.buffer + static_cast<ptrdiff_t>(y) * bmp->bitmap.pitch;
            std::copy(row, row + g.width, g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
        }
    }
    FT_Done_Glyph(shape);
    return g;
}

const FontBook::Glyph* FontBook::glyph(const std::string& font, int pixelSize, uint32_t codepoint,
                                       int outline) {
    // Clamped before the key is built, so sizes 0 and 1 share one entry, as do outlines 0 and
    // below.
    if (pixelSize < 1) {
        pixelSize = 1;
    }
    if (outline < 0) {
        outline = 0;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    auto key = std::make_tuple(font, pixelSize, outline, codepoint);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) {
        return it->second.get();
    }
    // Blank glyphs and failed loads are stored as well, with zero width and height. Entries are
    // not changed or removed afterwards, so the pointer can be used without the lock.
    auto g = std::make_unique<Glyph>(render(face(font, pixelSize), pixelSize, codepoint, outline));
    const Glyph* raw = g.get();
    glyphs_.emplace(key, std::move(g));
    return raw;
}

float FontBook::kerning(const std::string& font, int pixelSize, uint32_t left, uint32_t right) {
    if (pixelSize < 1) {
        pixelSize = 1;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    Face* f = face(font, pixelSize);
    // The fallback test comes first because such a face has no FreeType handle to query.
    if (f->fallback || !FT_HAS_KERNING(f->face)) {
        return 0.f;
    }
    FT_Vector k;
    // Kerning is looked up by glyph index, not by code point. The result is again in 1/64 pixel,
    // so -64 moves the right glyph one pixel closer.
    const FT_UInt a = FT_Get_Char_Index(f->face, left);
    const FT_UInt b = FT_Get_Char_Index(f->face, right);
    if (FT_Get_Kerning(f->face, a, b, FT_KERNING_DEFAULT, &k) != 0) {
        return 0.f;
    }
    return k.x / 64.f;
}

size_t FontBook::cachedGlyphs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return glyphs_.size();
}

}  // namespace eng
