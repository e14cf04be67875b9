#pragma once

#include "scenekit/PValue.h"

#include <string>

namespace kit {

// Writes PValue trees as XML property lists (the form PlistReader reads). None values inside containers
// are left out; a None root writes an empty dictionary.
class PlistWriter {
public:
    static std::string toXml(const PValue& value);
    // Answers false when the file cannot be written.
    static bool writeFile(const std::string& path, const PValue& value);
};

}  // namespace kit
