/*
 * Cuts, counts and cleans UTF-8 by looking at the top bits of each byte. sanitize() does the
 * strict check through validSequence(), while the counting and cutting functions only look for
 * continuation bytes, so they suit text that has already been sanitized.
 */
#include "engine/controls/Utf8Text.h"

namespace eng {

namespace {
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the valid sequence starting at s[i], or 0 when it is not valid UTF-8.
size_t validSequence(const std::string& s, size_t i) {
    // The lead byte gives the length and the first payload bits; each continuation byte adds six
    // more. E2 82 AC starts with cp 0x02, grows to 0x82 and then 0x20AC, which is above the
    // three-byte minimum of 0x800, so 3 is returned.
    auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    unsigned long cp = 0;
    if (c < 0x80) {
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if (!continuation(b)) {
            return 0;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not characters.
    static const unsigned long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // kMin is indexed by length: C0 80 decodes to 0, below the two-byte minimum of 0x80, and is
    // rejected.
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

// Byte length of the character starting at s[i] (at least 1).
size_t charBytes(const std::string& s, size_t i) {
    size_t n = 1;
    while (i + n < s.size() && continuation(static_cast<unsigned char>(s[i + n])) && n < 4) {
        ++n;
    }
    return n;
}
}  // namespace

size_t Utf8Text::length(const std::string& s) {
    size_t count = 0;
    for (size_t i = 0; i < s.size(); i += charBytes(s, i)) {
        ++count;
    }
    return count;
}

std::string Utf8Text::prefix(const std::string& s, size_t count) {
    size_t i = 0;
    for (size_t k = 0; k < count && i < s.size(); ++k) {
        i += charBytes(s, i);
    }
    return s.substr(0, i);
}

std::string Utf8Text::dropLast(const std::string& s) {
    if (s.empty()) {
        return s;
    }
    // Steps back over continuation bytes to the lead byte, then cuts in front of it.
    size_t i = s.size() - 1;
    while (i > 0 && continuation(static_cast<unsigned char>(s[i]))) {
        --i;
    }
    return s.substr(0, i);
}

std::string Utf8Text::last(const std::string& s) {
    return s.substr(dropLast(s).size());
}

std::string Utf8Text::sanitize(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = validSequence(s, i);
        if (n == 0) {
            // Skips one byte only, so valid text right after a bad byte survives: C3 41 loses C3
            // and keeps "A".
            ++i;
            continue;
        }
        out.append(s, i, n);
        i += n;
    }
    return out;
}

std::string Utf8Text::unixBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A "\r" before "\n" is dropped because the "\n" is copied on the next pass; "\r\r\n"
        // therefore gives two breaks.
        if (s[i] != '\r') {
            out += s[i];
        } else if (i + 1 >= s.size() || s[i + 1] != '\n') {
            out += '\n';
        }
    }
    return out;
}

}  // namespace eng
