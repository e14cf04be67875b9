#pragma once

#include <string>

namespace comicscreatorv2 {

// The category tags a comic document stores with each asset, and the folder below the assets root
// that holds each category's pictures. Both are part of the stored format: saved comics name their
// pictures by these folders and tags, so neither may change.
enum class CategoryTag : unsigned {
    Backgrounds = 1,
    Dialogs = 2,
    Characters = 3,
    CharactersTarvelo = 4,
    CharactersOvidra = 5,
    CharactersPets = 6,
    CharactersOthers = 7,
    Objects = 8,
    ObjectsTransport = 9,
    ObjectsDecoration = 10,
    ObjectsToys = 11,
    ObjectsMisc = 12,
};

// The folder of a tag ("characters/pets"); empty for the two parents (3, 8), which list nothing, and
// for tags no category has.
std::string categoryFolder(unsigned tag);

// Whether `image` names a file below the folder of `tag`: "<folder>/<name>" where the rest has no
// empty, "." or ".." segment, no backslash and no NUL, so that a document from the cloud can only
// point at pictures of its own category.
bool isImageOfCategory(const std::string& image, unsigned tag);

}  // namespace comicscreatorv2
