#pragma once

#include <string>
#include <vector>

#include "comics_creator/ComicFormat.h"
#include "engine/Geometry.h"

namespace comicscreatorv2 {

// One asset of a stored page, as the document holds it: position in the canvas's node space, uniform
// scale, mirroring, rotation in degrees (clockwise), local z-order, picture path relative to the
// assets root, category tag and the kind's extra data (a bubble's text).
struct ComicDocumentAsset {
    float x = 0.f;
    float y = 0.f;
    float scale = 1.f;
    bool flip = false;
    float rotation = 0.f;
    int z = 0;
    std::string image;
    unsigned category = 0;
    std::string extra;

    bool operator==(const ComicDocumentAsset& o) const {
        return x == o.x && y == o.y && scale == o.scale && flip == o.flip && rotation == o.rotation &&
               z == o.z && image == o.image && category == o.category && extra == o.extra;
    }
};

// The comic document, version 2: one compact UTF-8 JSON object with "version", "format", "canvasSize"
// and "assets". Documents arrive from the user's cloud folder, so reading treats the text as outside
// input: it never throws, checks every member's type, and either fails the whole read (the page
// itself is unusable) or skips one asset (that asset is unusable).
class ComicDocument {
public:
    ComicFormat format;
    eng::Sz canvasSize;
    std::vector<ComicDocumentAsset> assets;

    // Fails, leaving `out` untouched and the reason in `why`, when the text does not parse, is not an
    // object, lacks one of the four members, has another "version", or has a "canvasSize" or panel
    // that is not a finite positive size (panel origins must be finite). An asset is skipped when a
    // member has the wrong type or is missing ("extra" may be missing), a text is not UTF-8, a position,
    // scale or rotation is not finite, "z" does not fit an int, or "image" is not below its category's
    // folder.
    static bool read(const std::string& text, ComicDocument& out, std::string* why = nullptr);

    // Compact JSON with keys in byte order; doubles carry enough digits to read back to the same floats.
    std::string write() const;

    bool operator==(const ComicDocument& o) const {
        return format == o.format && canvasSize == o.canvasSize && assets == o.assets;
    }
};

}  // namespace comicscreatorv2
