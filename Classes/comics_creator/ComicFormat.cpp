/*
 * Holds the fixed table of page layouts, built on the first call and shared by reference
 * afterwards.
 */
#include "comics_creator/ComicFormat.h"

namespace comicscreatorv2 {

const std::vector<ComicFormat>& ComicFormat::all() {
    // Single-precision thirds, as documents already written store them.
    static const float t = 1.f / 3.f;
    // Divided directly in float like t, so the third column starts at the float nearest to 2/3.
    static const float tt = 2.f / 3.f;
    // Each box is x, y, width, height. Since y points up, rows at y = 0 are the bottom ones: the
    // last layout has three panels below and two above. The widths of a row add up to 1, as in 0.3
    // + 0.3 + 0.4.
    static const std::vector<ComicFormat> formats = {
        {{{0.f, 0.f, 1.f, 1.f}}},
        {{{0.f, 0.f, 0.5f, 1.f}, {0.5f, 0.f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}}},
        {{{0.f, 0.f, t, 0.5f},
          {t, 0.f, t, 0.5f},
          {tt, 0.f, t, 0.5f},
          {0.f, 0.5f, t, 0.5f},
          {t, 0.5f, t, 0.5f},
          {tt, 0.5f, t, 0.5f}}},
        {{{0.f, 0.f, 0.5f, 0.5f},
          {0.5f, 0.f, 0.5f, 0.5f},
          {0.f, 0.5f, 0.5f, 0.5f},
          {0.5f, 0.5f, 0.5f, 0.5f}}},
        {{{0.f, 0.f, 0.3f, 0.5f},
          {0.3f, 0.f, 0.3f, 0.5f},
          {0.6f, 0.f, 0.4f, 0.5f},
          {0.f, 0.5f, 0.4f, 0.5f},
          {0.4f, 0.5f, 0.3f, 0.5f},
          {0.7f, 0.5f, 0.3f, 0.5f}}},
        {{{0.f, 0.f, 0.5f, 0.5f}, {0.f, 0.5f, 0.5f, 0.5f}, {0.5f, 0.f, 0.5f, 1.f}}},
        {{{0.f, 0.f, t, 0.5f},
          {t, 0.f, t, 0.5f},
          {tt, 0.f, t, 0.5f},
          {0.f, 0.5f, 0.5f, 0.5f},
          {0.5f, 0.5f, 0.5f, 0.5f}}},
    };
    return formats;
}

}  // namespace comicscreatorv2
