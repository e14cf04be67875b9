#pragma once

#include <string>

namespace comicscreatorv2 {

// One picture of a category, both paths relative to the assets root: the full picture and what the
// strip shows for it (its thumbnail, or the full picture when it has none).
struct AssetFilename {
    std::string full;
    std::string preview;

    bool operator==(const AssetFilename& o) const { return full == o.full && preview == o.preview; }
};

}  // namespace comicscreatorv2
