#pragma once

#include <cstddef>
#include <string>

namespace eng {

// Character-level edits of UTF-8 text for the text inputs: lengths and cuts count code points, never bytes,
// so a cut never splits a character.
class Utf8Text {
public:
    // Code points in `s`; a stray continuation or truncated sequence counts as one character.
    static size_t length(const std::string& s);
    // The first `count` characters.
    static std::string prefix(const std::string& s, size_t count);
    // `s` without its last character.
    static std::string dropLast(const std::string& s);
    // The last character, or "" for empty text.
    static std::string last(const std::string& s);
    // `s` with every byte sequence that is not valid UTF-8 removed (outside text may be anything).
    static std::string sanitize(const std::string& s);
    // Line breaks as "\n" only: "\r\n" and a lone "\r" (what keyboards send for return) become "\n".
    static std::string unixBreaks(const std::string& s);
};

}  // namespace eng
