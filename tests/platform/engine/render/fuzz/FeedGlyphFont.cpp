#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/GlyphSheetFont.h"

// One bitmap-font description: every line is parsed; its page images are looked for in a folder that
// does not exist, so the feed exercises the reader and never the decoder.
void feedGlyphFont(const uint8_t* data, size_t size) {
    auto* font = new eng::GlyphSheetFont();
    std::string error;
    font->init(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent-font-pages/", &error);
    font->release();
}
