#pragma once

#include <memory>
#include <string>
#include <vector>

namespace comicscreatorv2 {

class Asset;

// The kind of asset a category creates.
enum class AssetKind { Background, Character, Object, Dialog };

// A category of the creator's pictures: its wheel icons, its folder below the assets root, the tag
// documents store, the kind of asset it creates, and its subcategories (empty for a leaf).
class AssetCategory {
public:
    virtual ~AssetCategory();
    // A copy of the list; the categories stay owned by this one.
    std::vector<AssetCategory*> getSubcategories() const;
    virtual std::string getIconFilename() const { return icon_; }
    virtual std::string getIconSelectedFilename() const { return iconSelected_; }
    virtual std::string getResourcesFolder() const;
    virtual unsigned getTag() const { return tag_; }
    // A new asset of the kind with this picture (relative to the assets root), autoreleased; null
    // when the picture cannot be loaded.
    virtual Asset* createAsset(const std::string& imagePath);
    AssetKind kind() const { return kind_; }

protected:
    AssetCategory(unsigned tag, AssetKind kind, std::string icon);
    void addSubcategory(std::unique_ptr<AssetCategory> sub) { subcategories_.push_back(std::move(sub)); }

private:
    unsigned tag_;
    AssetKind kind_;
    std::string icon_;
    std::string iconSelected_;
    std::vector<std::unique_ptr<AssetCategory>> subcategories_;
};

}  // namespace comicscreatorv2
