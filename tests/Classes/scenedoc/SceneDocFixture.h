/*
 * Builds scene documents as trees of property values and writes them to disk, along with plain
 * images to serve as their sheets. sprite() makes a leaf, node() wraps children into a layer or
 * batch, and writeScene() places the top-level nodes beside the scene preferences and saves the
 * whole. Images are written separately by writePng(), under the names the nodes give as their
 * sheet.
 */
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "scenekit/PValue.h"
#include "scenekit/PlistWriter.h"

// Small scene documents written by the tests themselves.
namespace scenedoc_test {

// Position and size are texts such as "{100, 50}". The frame starts at the sheet's corner: a size
// of "{8, 8}" gives "{{0, 0}, {8, 8}}". No "Children" entry is made, so a caller that nests
// sprites sets it on the result.
inline kit::PValue sprite(const std::string& name, const std::string& position, const std::string& size,
                          const std::string& sheetImage = "", int z = 0) {
    kit::PValue tp = kit::PValue::dict();
    tp.set("Position", kit::PValue::string(position));
    tp.set("SpriteSize", kit::PValue::string(size));
    tp.set("Frame", kit::PValue::string("{{0, 0}, " + size + "}"));
    kit::PValue s = kit::PValue::dict();
    s.set("NodeType", kit::PValue::string("LHSprite"));
    s.set("UniqueName", kit::PValue::string(name));
    s.set("ZOrder", kit::PValue::integer(z));
    // The key is left out entirely when no sheet is named, as for sprites inside a batch that
    // names the sheet itself.
    if (!sheetImage.empty()) {
        s.set("SheetImage", kit::PValue::string(sheetImage));
    }
    s.set("TextureProperties", tp);
    return s;
}

// Children keep the order given, and the "Children" list is present even when it is empty.
inline kit::PValue node(const std::string& type, const std::string& name, std::vector<kit::PValue> children,
                        const std::string& sheetImage = "") {
    kit::PValue n = kit::PValue::dict();
    n.set("NodeType", kit::PValue::string(type));
    n.set("UniqueName", kit::PValue::string(name));
    if (!sheetImage.empty()) {
        n.set("SheetImage", kit::PValue::string(sheetImage));
    }
    kit::PValue list = kit::PValue::array();
    for (auto& c : children) {
        list.append(std::move(c));
    }
    n.set("Children", list);
    return n;
}

// Returns whether the file was written, so callers should assert it. The order of `topLevel` is
// the document order that the loader's sheet list depends on.
inline bool writeScene(const std::string& path, std::vector<kit::PValue> topLevel,
                       const std::string& gameWorld = "{{0, 0}, {1024, 768}}") {
    kit::PValue prefs = kit::PValue::dict();
    prefs.set("GameWorld", kit::PValue::string(gameWorld));
    kit::PValue nodes = kit::PValue::array();
    for (auto& n : topLevel) {
        nodes.append(std::move(n));
    }
    kit::PValue root = kit::PValue::dict();
    root.set("ScenePreference", prefs);
    root.set("NODES_INFO", nodes);
    return kit::PlistWriter::writeFile(path, root);
}

inline void writePng(const std::string& path, int w, int h) {
    eng::PixelRows rows;
    rows.width = w;
    rows.height = h;
    // Four bytes per pixel, all 255, make an opaque white image; 64 x 64 takes 16384 bytes.
    rows.data.assign(static_cast<size_t>(w * h * 4), 255);
    const std::vector<uint8_t> png = eng::ImageCodec::encodePng(rows);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

}  // namespace scenedoc_test
