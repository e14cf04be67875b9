#pragma once

#include "scenekit/PValue.h"

#include <cstddef>
#include <string>

namespace kit {

// Reads XML property lists into PValue trees. Input is outside data: anything that is not a well-formed
// property list, or that nests deeper than kMaxDepth, reads as a None value and never crashes.
class PlistReader {
public:
    // Deep enough for every real document (they nest a handful of levels), shallow enough for the stack.
    static constexpr int kMaxDepth = 128;
    // Larger inputs are refused outright.
    static constexpr size_t kMaxBytes = 64u * 1024u * 1024u;

    static PValue parse(const char* data, size_t size);
    static PValue parse(const std::string& text) { return parse(text.data(), text.size()); }
    // Reads a file through the engine's file lookup (packaged names or absolute paths).
    static PValue parseFile(const std::string& path);

    // The deepest <dict>/<array> nesting of an XML text, counted without parsing it.
    static int nestingDepth(const char* data, size_t size);
};

}  // namespace kit
