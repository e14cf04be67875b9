#pragma once

#include <string>

class Button;

namespace comicscreatorv2 {

// A button of the creator's pictures "<name>.png" / "<name>_selected.png"; null when the pictures
// are missing from the package.
Button* creatorButton(const std::string& name);

}  // namespace comicscreatorv2
