/*
 * Converts a comic page between its JSON text and a ComicDocument. Reading parses the text, checks
 * the top-level members, then the canvas size and panels, where any error ends the read, and
 * finally the assets, where an error drops just that one. The small read helpers each check one
 * member's type and range and report failure by returning false. Everything is collected in local
 * objects and moved to the caller at the end, so a failed read changes nothing. Writing emits the
 * same member names, so a change to one side needs the matching change to the other.
 */
#include "comics_creator/ComicDocument.h"

#include <json/value.h>

#include <climits>
#include <cmath>

#include "comics_creator/CategoryTags.h"
#include "comics_creator/Constants.h"
#include "service/JsonAccess.h"

namespace comicscreatorv2 {

namespace {

// A JSON number that is finite once narrowed to a float.
bool readFloat(const Json::Value& object, const char* key, float& out) {
    // Booleans are refused explicitly, so a true cannot pass as the number 1.
    const Json::Value* value = JsonAccess::member(object, key);
    if (value == nullptr || value->isBool() || !value->isNumeric()) {
        return false;
    }
    // Finiteness is tested after narrowing: 1e39 is an ordinary double but becomes infinity as a
    // float.
    const float f = static_cast<float>(value->asDouble());
    if (!std::isfinite(f)) {
        return false;
    }
    out = f;
    return true;
}

// A zero or negative number has already been stored in `out` when this returns false, so callers
// must discard the target on failure.
bool readPositive(const Json::Value& object, const char* key, float& out) {
    return readFloat(object, key, out) && out > 0.f;
}

// Reads through a signed 64-bit value so that -1 or 4294967296 is refused instead of wrapping to
// another tag.
bool readUnsigned(const Json::Value& object, const char* key, unsigned& out) {
    std::int64_t v = 0;
    if (!JsonAccess::getInt64(object, key, v) || v < 0 || v > static_cast<std::int64_t>(UINT_MAX)) {
        return false;
    }
    out = static_cast<unsigned>(v);
    return true;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. The writer could not give
// back other bytes as they came, so a text that is not UTF-8 is a member of the wrong type.
bool isUtf8(const std::string& s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t len = 0;
        unsigned cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
            // The lead byte gives the length and the top bits of the code point, and each
            // following byte adds six more. For C3 B1 that is 3, then (3 << 6) | 0x31 = 0xF1.
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the text must fail here, before the loop reads past the
        // last byte.
        if (i + len > n) {
            return false;
        }
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, and is
        // refused as overlong; ED A0 80 decodes to 0xD800 and is refused as a surrogate.
        const unsigned minimum = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += len;
    }
    return true;
}

bool readText(const Json::Value& object, const char* key, std::string& out) {
    return JsonAccess::getString(object, key, out) && isUtf8(out);
}

// Fills a local asset and moves it out last, so `out` is never half written.
bool readAsset(const Json::Value& element, ComicDocumentAsset& out) {
    if (!element.isObject()) {
        return false;
    }
    ComicDocumentAsset a;
    if (!readFloat(element, "x", a.x) || !readFloat(element, "y", a.y) ||
        !readFloat(element, "scale", a.scale) || !readFloat(element, "rotation", a.rotation) ||
        !JsonAccess::getBool(element, "flip", a.flip) || !JsonAccess::getInt(element, "z", a.z) ||
        !readText(element, "image", a.image) || !readUnsigned(element, "category", a.category)) {
        return false;
    }
    // A missing "extra" leaves the text empty, while one that is present but not valid text
    // rejects the asset.
    if (JsonAccess::member(element, "extra") != nullptr && !readText(element, "extra", a.extra)) {
        return false;
    }
    // Needs both the image and the category, so it comes after they have been read.
    if (!isImageOfCategory(a.image, a.category)) {
        return false;
    }
    out = std::move(a);
    return true;
}

// Returns false in every case, so that a caller can record the reason and leave in one statement;
// `why` may be null.
bool fail(std::string* why, const char* reason) {
    if (why != nullptr) {
        *why = reason;
    }
    return false;
}

}  // namespace

bool ComicDocument::read(const std::string& text, ComicDocument& out, std::string* why) {
    Json::Value root;
    if (!JsonAccess::parse(text, root, false)) {
        return fail(why, "not JSON");
    }
    if (!root.isObject()) {
        return fail(why, "not an object");
    }
    const Json::Value* version = JsonAccess::member(root, "version");
    const Json::Value* format = JsonAccess::member(root, "format");
    const Json::Value* canvas = JsonAccess::member(root, "canvasSize");
    const Json::Value* assets = JsonAccess::member(root, "assets");
    if (version == nullptr || format == nullptr || canvas == nullptr || assets == nullptr) {
        return fail(why, "a top-level member is missing");
    }
    // The version is checked before the contents, so a document of another version is reported as
    // that and not as a malformed page.
    int v = 0;
    if (!JsonAccess::getInt(root, "version", v) || v != Constants::kComicJsonVersion) {
        return fail(why, "another version");
    }
    if (!format->isArray() || !assets->isArray()) {
        return fail(why, "format or assets is not an array");
    }

    ComicDocument doc;
    if (!readPositive(*canvas, "w", doc.canvasSize.w) || !readPositive(*canvas, "h", doc.canvasSize.h)) {
        return fail(why, "canvasSize is not a positive size");
    }
    // An empty array passes and gives a page without panels, but a single bad panel fails the
    // whole read.
    for (const Json::Value& rect : *format) {
        eng::Box box;
        if (!rect.isObject() || !readFloat(rect, "x", box.origin.x) || !readFloat(rect, "y", box.origin.y) ||
            !readPositive(rect, "w", box.size.w) || !readPositive(rect, "h", box.size.h)) {
            return fail(why, "a panel is not a rectangle");
        }
        doc.format.panels.push_back(box);
    }
    // Skipped assets leave no gap: if the second of three is bad, the result holds the first and
    // third, in their stored order.
    for (const Json::Value& element : *assets) {
        ComicDocumentAsset asset;
        if (readAsset(element, asset)) {
            doc.assets.push_back(std::move(asset));
        }
    }
    out = std::move(doc);
    return true;
}

// Floats are widened to double, which is exact. "extra" is written even when empty, and panels and
// assets keep their vector order, which equality of documents depends on.
std::string ComicDocument::write() const {
    Json::Value root(Json::objectValue);
    root["version"] = Constants::kComicJsonVersion;
    Json::Value panels(Json::arrayValue);
    for (const eng::Box& b : format.panels) {
        Json::Value r(Json::objectValue);
        r["x"] = static_cast<double>(b.origin.x);
        r["y"] = static_cast<double>(b.origin.y);
        r["w"] = static_cast<double>(b.size.w);
        r["h"] = static_cast<double>(b.size.h);
        panels.append(r);
    }
    root["format"] = panels;
    Json::Value size(Json::objectValue);
    size["w"] = static_cast<double>(canvasSize.w);
    size["h"] = static_cast<double>(canvasSize.h);
    root["canvasSize"] = size;
    Json::Value list(Json::arrayValue);
    for (const ComicDocumentAsset& a : assets) {
        Json::Value e(Json::objectValue);
        e["x"] = static_cast<double>(a.x);
        e["y"] = static_cast<double>(a.y);
        e["scale"] = static_cast<double>(a.scale);
        e["flip"] = a.flip;
        e["rotation"] = static_cast<double>(a.rotation);
        e["z"] = a.z;
        e["image"] = a.image;
        e["category"] = a.category;
        e["extra"] = a.extra;
        list.append(e);
    }
    root["assets"] = list;
    return JsonAccess::writeCompact(root);
}

}  // namespace comicscreatorv2
