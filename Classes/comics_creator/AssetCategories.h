#pragma once

#include "comics_creator/AssetCategory.h"

// The twelve categories of the creator. Each is its icon, its tag and its kind; the folders follow
// from the tags (CategoryTags.h), as stored documents expect.
namespace comicscreatorv2 {

class BackgroundsCategory : public AssetCategory {
public:
    BackgroundsCategory();
};
class DialogCategory : public AssetCategory {
public:
    DialogCategory();
};
class CharactersTarveloCategory : public AssetCategory {
public:
    CharactersTarveloCategory();
};
class CharactersOvidraCategory : public AssetCategory {
public:
    CharactersOvidraCategory();
};
class CharactersPetsCategory : public AssetCategory {
public:
    CharactersPetsCategory();
};
class CharactersOthersCategory : public AssetCategory {
public:
    CharactersOthersCategory();
};
// Tarvelo, Ovidra, pets and others; lists no pictures itself.
class CharactersCategory : public AssetCategory {
public:
    CharactersCategory();
};
class ObjectsTransportsCategory : public AssetCategory {
public:
    ObjectsTransportsCategory();
};
class ObjectsDecorationCategory : public AssetCategory {
public:
    ObjectsDecorationCategory();
};
class ObjectsToysCategory : public AssetCategory {
public:
    ObjectsToysCategory();
};
class ObjectsMiscCategory : public AssetCategory {
public:
    ObjectsMiscCategory();
};
// Transport, decoration, toys and miscellaneous; lists no pictures itself.
class ObjectsCategory : public AssetCategory {
public:
    ObjectsCategory();
};

}  // namespace comicscreatorv2
