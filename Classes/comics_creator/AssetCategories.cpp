/*
 * Fixes the tag, asset kind and icon name of each concrete category in its constructor and leaves
 * the behaviour to AssetCategory. The two parents, characters and objects, also build their leaves
 * while they are constructed, so making one of them makes its whole branch. The tag leads to the
 * folder and serves lookups, while the kind picks the class of asset that createAsset makes.
 * Leaves repeat the kind of their parent because createAsset reads only the category's own kind.
 */
#include "comics_creator/AssetCategories.h"

#include "comics_creator/CategoryTags.h"

namespace comicscreatorv2 {

namespace {
// The base class stores and compares tags as plain numbers, so the enum value is converted here,
// in one place.
unsigned tag(CategoryTag t) {
    return static_cast<unsigned>(t);
}
}  // namespace

BackgroundsCategory::BackgroundsCategory()
    : AssetCategory(tag(CategoryTag::Backgrounds), AssetKind::Background, "ui_category_backgrounds") {}
DialogCategory::DialogCategory()
    : AssetCategory(tag(CategoryTag::Dialogs), AssetKind::Dialog, "ui_category_text") {}
CharactersTarveloCategory::CharactersTarveloCategory()
    : AssetCategory(tag(CategoryTag::CharactersTarvelo), AssetKind::Character, "ui_subcategory_tarvelo") {}
CharactersOvidraCategory::CharactersOvidraCategory()
    : AssetCategory(tag(CategoryTag::CharactersOvidra), AssetKind::Character, "ui_subcategory_ovidra") {}
CharactersPetsCategory::CharactersPetsCategory()
    : AssetCategory(tag(CategoryTag::CharactersPets), AssetKind::Character, "ui_subcategory_pets") {}
CharactersOthersCategory::CharactersOthersCategory()
    : AssetCategory(tag(CategoryTag::CharactersOthers), AssetKind::Character, "ui_subcategory_human") {}
CharactersCategory::CharactersCategory()
    : AssetCategory(tag(CategoryTag::Characters), AssetKind::Character, "ui_category_characters") {
    // The order of these calls is the order getSubcategories returns, and so the order in which
    // AssetsSelector builds its strips.
    addSubcategory(std::make_unique<CharactersTarveloCategory>());
    addSubcategory(std::make_unique<CharactersOvidraCategory>());
    addSubcategory(std::make_unique<CharactersPetsCategory>());
    addSubcategory(std::make_unique<CharactersOthersCategory>());
}
ObjectsTransportsCategory::ObjectsTransportsCategory()
    : AssetCategory(tag(CategoryTag::ObjectsTransport), AssetKind::Object, "ui_subcategory_transport") {}
ObjectsDecorationCategory::ObjectsDecorationCategory()
    : AssetCategory(tag(CategoryTag::ObjectsDecoration), AssetKind::Object, "ui_subcategory_deco") {}
ObjectsToysCategory::ObjectsToysCategory()
    : AssetCategory(tag(CategoryTag::ObjectsToys), AssetKind::Object, "ui_subcategory_toys") {}
ObjectsMiscCategory::ObjectsMiscCategory()
    : AssetCategory(tag(CategoryTag::ObjectsMisc), AssetKind::Object, "ui_subcategory_misc") {}
ObjectsCategory::ObjectsCategory()
    : AssetCategory(tag(CategoryTag::Objects), AssetKind::Object, "ui_category_objects") {
    addSubcategory(std::make_unique<ObjectsTransportsCategory>());
    addSubcategory(std::make_unique<ObjectsDecorationCategory>());
    addSubcategory(std::make_unique<ObjectsToysCategory>());
    addSubcategory(std::make_unique<ObjectsMiscCategory>());
}

}  // namespace comicscreatorv2
