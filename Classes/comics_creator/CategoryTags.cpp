/*
 * Maps category tags to picture folders and checks that a picture path stays inside the folder of
 * its tag.
 */
#include "comics_creator/CategoryTags.h"

namespace comicscreatorv2 {

// The switch has no default: the parents and any number without an enumerator, such as 13, all
// reach the empty string at the end.
std::string categoryFolder(unsigned tag) {
    switch (static_cast<CategoryTag>(tag)) {
        case CategoryTag::Backgrounds:
            return "backgrounds";
        case CategoryTag::Dialogs:
            return "dialogs";
        case CategoryTag::CharactersTarvelo:
            return "characters/tarvelo";
        case CategoryTag::CharactersOvidra:
            return "characters/ovidra";
        case CategoryTag::CharactersPets:
            return "characters/pets";
        case CategoryTag::CharactersOthers:
            return "characters/others";
        case CategoryTag::ObjectsTransport:
            return "objects/transport";
        case CategoryTag::ObjectsDecoration:
            return "objects/decoration";
        case CategoryTag::ObjectsToys:
            return "objects/toys";
        case CategoryTag::ObjectsMisc:
            return "objects/misc";
        case CategoryTag::Characters:
        case CategoryTag::Objects:
            break;
    }
    return std::string();
}

bool isImageOfCategory(const std::string& image, unsigned tag) {
    const std::string folder = categoryFolder(tag);
    // The path needs at least one character after the slash: "characters/pets" has 15, so 16 or
    // fewer fail. Testing the slash itself keeps "backgrounds2/a.png" out of "backgrounds".
    if (folder.empty() || image.size() <= folder.size() + 1 || image.compare(0, folder.size(), folder) != 0 ||
        image[folder.size()] != '/') {
        return false;
    }
    if (image.find('\\') != std::string::npos || image.find('\0') != std::string::npos) {
        return false;
    }
    // Walks the rest segment by segment. "objects/toys/a/../b.png" fails at "..", and a trailing
    // slash fails because the last segment is then empty.
    size_t start = folder.size() + 1;
    while (true) {
        size_t end = image.find('/', start);
        std::string segment = image.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        if (end == std::string::npos) {
            return true;
        }
        start = end + 1;
    }
}

}  // namespace comicscreatorv2
