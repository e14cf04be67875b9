#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Log.h"
#include "engine/render/GlyphSheetFont.h"

// One bitmap-font description: every line is parsed; its page images are looked for in a folder that
// does not exist, so the feed exercises the reader and never the decoder.
void feedGlyphFont(const uint8_t* data, size_t size) {
    // Each refused page says so in the log; the fuzzer would spend its time writing them.
    static const bool quiet = [] {
        eng::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    auto* font = new eng::GlyphSheetFont();
    std::string error;
    font->init(std::string(reinterpret_cast<const char*>(data), size), "/nonexistent-font-pages/", &error);
    font->release();
}
