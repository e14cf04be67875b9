/*
 * Writes a miniature home world to disk for the home tests: a sheet image, a sprite document with
 * one animation, and a world document whose batches hold the sprites. Plain specs describe the
 * sprites and batches, and the writers turn them into the nested dictionaries that the loaders
 * read. The fixture puts the files in the loop's private folder and makes it the package root, so
 * sheet names in the documents resolve there. The world itself is written by each test, which can
 * therefore alter the standard one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/Files.h"
#include "engine/Rand.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/PValue.h"
#include "scenekit/PlistWriter.h"
#include "scenekit/SpriteDocumentCache.h"

// Small home worlds written by the tests: a 3072-point document whose batches are the depth layers.
namespace hometest {

using kit::PValue;

inline PValue str(const std::string& s) {
    return PValue::string(s);
}

// Size defaults to 64 x 64 and an empty animation name means a still sprite, so most sprites need
// just a name and a centre.
struct SpriteSpec {
    SpriteSpec(std::string n, float px, float py, float pw = 64.f, float ph = 64.f, std::string a = "")
        : name(std::move(n)), x(px), y(py), w(pw), h(ph), anim(std::move(a)) {}
    std::string name;
    float x;  // document point of the centre (y down)
    float y;
    float w;
    float h;
    std::string anim;  // animation of "objs.pshs"
};

// The order of the sprites is kept in the document, and it matters: where a name occurs twice in a
// batch, the first one decides the zone's offset.
struct BatchSpec {
    std::string name;
    int tag;
    std::vector<SpriteSpec> sprites;
};

inline PValue spriteNode(const SpriteSpec& s) {
    PValue tp = PValue::dict();
    tp.set("Position", str("{" + std::to_string(s.x) + ", " + std::to_string(s.y) + "}"));
    tp.set("SpriteSize", str("{" + std::to_string(s.w) + ", " + std::to_string(s.h) + "}"));
    // The frame starts at the sheet's corner with the sprite's own size. A 64-wide sprite thus
    // covers sheet columns 0 to 63, of which 0 to 31 are opaque, so its left half can be hit and
    // its right half cannot.
    tp.set("Frame", str("{{0, 0}, {" + std::to_string(s.w) + ", " + std::to_string(s.h) + "}}"));
    PValue n = PValue::dict();
    n.set("NodeType", str("LHSprite"));
    n.set("UniqueName", str(s.name));
    n.set("TextureProperties", tp);
    // The animation entry is left out altogether for still sprites instead of being written with
    // an empty name.
    if (!s.anim.empty()) {
        PValue a = PValue::dict();
        a.set("AnimName", str(s.anim));
        a.set("SHScene", str("objs.pshs"));
        n.set("AnimationsProperties", a);
    }
    return n;
}

// The sheet: 128 x 128, its left half opaque and its right half transparent, so pixel tests can tell.
inline void writeSheet(const std::string& path) {
    eng::PixelRows rows;
    rows.width = 128;
    rows.height = 128;
    rows.data.assign(128 * 128 * 4, 255);
    for (int y = 0; y < 128; ++y) {
        for (int x = 32; x < 128; ++x) {
            // Clears just the alpha byte, the fourth of each pixel: for x = 32, y = 0 the index is
            // 32 * 4 + 3 = 131. Columns 0 to 31 stay opaque.
            rows.data[static_cast<size_t>((y * 128 + x) * 4 + 3)] = 0;
        }
    }
    const std::vector<uint8_t> png = eng::ImageCodec::encodePng(rows);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// "objs.pshs": sheet "objs" of sheet.png with two frames and the animation "wave" (2 x 0.1 s, once).
inline void writeSpriteDocument(const std::string& path) {
    auto frame = [](const char* rect) {
        PValue tp = PValue::dict();
        tp.set("Frame", str(rect));
        PValue d = PValue::dict();
        d.set("TextureProperties", tp);
        return d;
    };
    PValue sprites = PValue::dict();
    // The two frames are stacked in the opaque columns, so the animated sprite stays visible in
    // both.
    sprites.set("a", frame("{{0, 0}, {32, 32}}"));
    sprites.set("b", frame("{{0, 32}, {32, 32}}"));
    PValue sheet = PValue::dict();
    sheet.set("SheetName", str("objs"));
    sheet.set("SheetImage", str("sheet.png"));
    sheet.set("Sheet_Sprites_Info", sprites);
    PValue frames = PValue::array();
    // Plays "a" and then "b"; at 0.1 s each the animation lasts 0.2 s, which is what tests must
    // wait out.
    for (const char* f : {"a", "b"}) {
        PValue e = PValue::dict();
        e.set("spriteframe", str(f));
        frames.append(e);
    }
    PValue anim = PValue::dict();
    anim.set("UniqueName", str("wave"));
    anim.set("SheetName", str("objs"));
    anim.set("Frames", frames);
    anim.set("DelayPerUnit", PValue::real(0.1));
    PValue sheets = PValue::array();
    sheets.append(sheet);
    PValue anims = PValue::array();
    anims.append(anim);
    PValue root = PValue::dict();
    root.set("SHEETS_INFO", sheets);
    root.set("SH_ANIMATIONS_LIST", anims);
    kit::PlistWriter::writeFile(path, root);
}

inline void writeWorld(const std::string& path, const std::vector<BatchSpec>& batches,
                       float worldWidth = 3072.f) {
    PValue children = PValue::array();
    // Every container is filled before it is handed to its parent, so the result does not depend
    // on whether set() and append() copy. Keep that order when adding entries.
    for (const BatchSpec& b : batches) {
        PValue sprites = PValue::array();
        for (const SpriteSpec& s : b.sprites) {
            sprites.append(spriteNode(s));
        }
        PValue batch = PValue::dict();
        batch.set("NodeType", str("LHBatch"));
        batch.set("UniqueName", str(b.name));
        batch.set("Tag", PValue::integer(b.tag));
        batch.set("SheetImage", str("sheet.png"));
        batch.set("Children", sprites);
        children.append(batch);
    }
    PValue layer = PValue::dict();
    layer.set("NodeType", str("LHLayer"));
    layer.set("UniqueName", str("MAIN_LAYER"));
    layer.set("Children", children);
    PValue nodes = PValue::array();
    nodes.append(layer);
    PValue prefs = PValue::dict();
    // The world's rectangle is as wide as asked and 768 high; the width sets how far the view can
    // scroll.
    prefs.set("GameWorld", str("{{0, 0}, {" + std::to_string(worldWidth) + ", 768}}"));
    PValue root = PValue::dict();
    root.set("ScenePreference", prefs);
    root.set("NODES_INFO", nodes);
    kit::PlistWriter::writeFile(path, root);
}

// The usual test world: zone sprites on all three depth layers, hotspots and an animated decoration.
inline std::vector<BatchSpec> standardWorld() {
    // Tests index into this list, such as batches[2].sprites[0] for "radio", so new entries belong
    // at the end. It holds 5 + 1 + 2 = 8 sprites. "tarvitools" stands at the same point in two
    // layers on purpose, to give overlapping hotspots.
    return {
        {"near",
         1,
         {{"mg1_4", 512, 384},
          {"tarvitools", 200, 600},
          {"fg4_2", 1600, 400},
          {"mg1_4", 2800, 384},  // a second sprite of zone 0 must not move its offset
          {"fish_animation", 800, 600, 64, 64, "wave"}}},
        {"middle", 2, {{"wallpapers", 1400, 300}}},
        {"far", 3, {{"radio", 2000, 300}, {"tarvitools", 200, 600}}},
    };
}

// A stage with a private pack folder holding the sheet, the sprite document and the world.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Rand::seed(7);
        writeSheet(loop.dir().file("sheet.png"));
        writeSpriteDocument(loop.dir().file("objs.pshs"));
        // The sheet and sprite document are already written when their folder becomes the package
        // root. Search paths are emptied so that names resolve against this root alone.
        eng::Files::instance()->setPackageRoot(loop.dir().path() + "/");
        eng::Files::instance()->setSearchPaths({});
        // Names the file without writing it; a test calls writeWorld() before it creates the
        // world.
        worldPath = loop.dir().file("world.plhs");
    }
    void TearDown() override {
        // Background decodes end before the caches are cleared, since a late one could put its
        // surface back.
        eng::SurfaceCache::instance()->waitIdle(5.0);
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        eng::Files::instance()->setSearchPaths({});
    }

    eng::test::Loop loop;
    std::string worldPath;
};

}  // namespace hometest
