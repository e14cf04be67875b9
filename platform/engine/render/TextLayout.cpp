/*
 * Turns UTF-8 into code points and code points into measured lines. lines() adds characters one at
 * a time, measures the line so far with width(), and on overflow emits the part before the break
 * and carries the rest over. Nothing is kept between calls; font knowledge comes in solely through
 * the advance function.
 */
#include "engine/render/TextLayout.h"

namespace eng {

std::vector<uint32_t> TextLayout::decode(const std::string& utf8) {
    std::vector<uint32_t> out;
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        int extra = 0;
        uint32_t cp = 0;
        // The lead byte gives the sequence length and the top bits. For E2 82 AC, extra is 2 and
        // cp starts at 2, then becomes 0x82 and finally 0x20AC.
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so decoding resumes at the very next byte: E2 82 41
            // gives U+FFFD twice and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

float TextLayout::width(const std::vector<uint32_t>& chars, const Advance& advance) {
    float w = 0.f;
    uint32_t prev = 0;
    for (uint32_t cp : chars) {
        w += advance(prev, cp);
        prev = cp;
    }
    return w;
}

std::vector<TextLayout::Line> TextLayout::lines(const std::vector<uint32_t>& text, float maxWidth,
                                                const Advance& advance) {
    std::vector<Line> out;
    std::vector<uint32_t> current;
    // Trailing spaces are cut before measuring, so they do not shift centred or right-aligned
    // text.
    auto emit = [&](std::vector<uint32_t> chars) {
        while (!chars.empty() && chars.back() == ' ') {
            chars.pop_back();
        }
        Line l;
        l.width = width(chars, advance);
        l.chars = std::move(chars);
        out.push_back(std::move(l));
    };
    // Runs one step past the end to emit the last line. Empty text therefore gives one empty line,
    // and "a\n" gives two lines.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\n') {
            emit(std::move(current));
            current.clear();
            continue;
        }
        const uint32_t cp = text[i];
        if (current.empty() && cp == ' ' && !out.empty() && maxWidth > 0.f && i > 0 && text[i - 1] != '\n') {
            continue;  // a wrapped line does not start with the space it was broken at
        }
        current.push_back(cp);
        // A space may hang over the edge, as emit() trims it. A single character is accepted at
        // any width, or a very narrow limit would never make progress.
        if (maxWidth <= 0.f || cp == ' ' || current.size() == 1 || width(current, advance) <= maxWidth) {
            continue;
        }
        // Too wide: break at the last space, or before this character when the word fills the line.
        size_t space = current.size();
        // The search starts before the character just added. With advances of 10 and a limit of
        // 50, "ab cdef" overflows at 'e' (60): "ab" is emitted and "cde" starts the next line.
        // "abcdef" has no space, so "abcde" is emitted and 'f' carried over.
        for (size_t k = current.size() - 1; k-- > 0;) {
            if (current[k] == ' ') {
                space = k;
                break;
            }
        }
        std::vector<uint32_t> rest;
        if (space < current.size()) {
            rest.assign(current.begin() + static_cast<std::ptrdiff_t>(space) + 1, current.end());
            current.resize(space);
        } else {
            rest.push_back(current.back());
            current.pop_back();
        }
        emit(std::move(current));
        current = std::move(rest);
    }
    return out;
}

}  // namespace eng
