#pragma once

#include <vector>

#include "engine/Geometry.h"

namespace comicscreatorv2 {

// The panels of a page: rectangles in unit coordinates of the page's inner area, origin at its
// bottom left, y upwards, in drawing order.
struct ComicFormat {
    std::vector<eng::Box> panels;

    // The seven layouts the creator offers, in the order it shows them.
    static const std::vector<ComicFormat>& all();

    bool operator==(const ComicFormat& o) const { return panels == o.panels; }
};

}  // namespace comicscreatorv2
