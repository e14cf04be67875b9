#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

// Breaks text into lines: at every '\n', and where a line would grow wider than a maximum width, at the
// last space (a word longer than the width is broken between characters).
class TextLayout {
public:
    struct Line {
        std::vector<uint32_t> chars;
        float width = 0.f;
    };
    // Advance of `cp` after `prev` (0 at the start of a line), kerning included.
    using Advance = std::function<float(uint32_t prev, uint32_t cp)>;

    // Code points of UTF-8 text; malformed bytes become U+FFFD.
    static std::vector<uint32_t> decode(const std::string& utf8);
    // `maxWidth` <= 0: no wrapping.
    static std::vector<Line> lines(const std::vector<uint32_t>& text, float maxWidth, const Advance& advance);
    static float width(const std::vector<uint32_t>& chars, const Advance& advance);
};

}  // namespace eng
