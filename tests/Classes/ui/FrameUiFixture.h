/*
 * Gives dialog tests a running stage whose sprites come from files made on the spot. Sheet images
 * are painted as plain rectangles, saved as PNG and described in a "ui.pshs" document in the
 * loop's directory, which then becomes the package root. The fixture also resets the state shared
 * between tests: caches, back-key stack and overlay. Tests derive from it, show dialogs and call
 * settle before reading final positions.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/RegionCache.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "scenekit/PValue.h"
#include "scenekit/PlistWriter.h"
#include "scenekit/SpriteDocumentCache.h"
#include "ui/BackKeyHandler.h"
#include "ui/Dialog.h"
#include "ui/OverlayLayer.h"

namespace frame_ui_test {

// A sprite's name and its rectangle in sheet pixels. The rectangle must lie inside the sheet,
// because the painting loop turns it directly into offsets in the pixel data.
struct FixtureSprite {
    std::string name;
    int x, y, w, h;
};

// A sheet image of solid rectangles, one colour per sprite, and its sheet entry.
inline kit::PValue writeSheet(const std::string& dir, const std::string& sheetName, const std::string& image,
                              int width, int height, const std::vector<FixtureSprite>& sprites) {
    eng::PixelRows rows;
    rows.width = width;
    rows.height = height;
    // Four bytes per pixel, all zero at first, so whatever no sprite covers stays transparent.
    rows.data.assign(static_cast<size_t>(width * height * 4), 0);
    kit::PValue info = kit::PValue::dict();
    uint8_t shade = 60;
    for (const FixtureSprite& s : sprites) {
        for (int y = s.y; y < s.y + s.h; ++y) {
            for (int x = s.x; x < s.x + s.w; ++x) {
                // Rows follow one another without padding. In a sheet 512 wide, the pixel at x =
                // 80, y = 1 starts at byte (512 + 80) * 4 = 2368.
                uint8_t* p = &rows.data[static_cast<size_t>((y * width + x) * 4)];
                p[0] = shade;
                p[1] = static_cast<uint8_t>(255 - shade);
                p[2] = 120;
                p[3] = 255;
            }
        }
        // The cast lets the value wrap at 256. From 60 in steps of 40, the sixth sprite gets 260 -
        // 256 = 4, which still differs from the five before it.
        shade = static_cast<uint8_t>(shade + 40);
        kit::PValue tp = kit::PValue::dict();
        const std::string size = "{" + std::to_string(s.w) + ", " + std::to_string(s.h) + "}";
        // Sizes and frames are stored as text: "boton_cerrar_2" gets "{{80, 0}, {80, 80}}".
        tp.set("Frame", kit::PValue::string("{{" + std::to_string(s.x) + ", " + std::to_string(s.y) + "}, " +
                                            size + "}"));
        tp.set("SpriteSize", kit::PValue::string(size));
        kit::PValue entry = kit::PValue::dict();
        entry.set("TextureProperties", tp);
        info.set(s.name, entry);
    }
    eng::Bitmap* bitmap = eng::Bitmap::createFromRows(rows);
    // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
    // returns one. A failed save is reported and the sheet entry is still built.
    EXPECT_TRUE(bitmap != nullptr && bitmap->savePng(dir + "/" + image));
    kit::PValue sheet = kit::PValue::dict();
    sheet.set("SheetName", kit::PValue::string(sheetName));
    sheet.set("SheetImage", kit::PValue::string(image));
    sheet.set("Sheet_Sprites_Info", info);
    return sheet;
}

// "ui.pshs" with the close buttons, the small generic buttons and the popup panels.
inline void writeUiDocument(const std::string& dir) {
    kit::PValue sheets = kit::PValue::array();
    sheets.append(writeSheet(dir, "assets", "ui_assets.png", 512, 256,
                             {{"boton_cerrar_1", 0, 0, 80, 80},
                              {"boton_cerrar_2", 80, 0, 80, 80},
                              {"boton_generico_5_A", 0, 80, 220, 80},
                              {"boton_generico_5_B", 220, 80, 220, 80},
                              {"boton_generico_7_A", 0, 160, 220, 80},
                              {"boton_generico_7_B", 220, 160, 220, 80}}));
    // The four panels share the origin, so later ones paint over earlier ones. Their names and
    // sizes remain distinct, and 720 by 620 is just large enough for both shapes.
    sheets.append(writeSheet(dir, "popups", "ui_popups.png", 720, 620,
                             {{"pop-up_horizontal_1", 0, 0, 720, 460},
                              {"pop-up_horizontal_2", 0, 0, 720, 460},
                              {"pop-up_vertical_1", 0, 0, 460, 620},
                              {"pop-up_vertical_2", 0, 0, 460, 620}}));
    kit::PValue root = kit::PValue::dict();
    root.set("SHEETS_INFO", sheets);
    EXPECT_TRUE(kit::PlistWriter::writeFile(dir + "/ui.pshs", root));
}

// A running stage with the overlay installed, a package holding the fixture "ui.pshs", and a clean
// back-key stack and dialog background.
class FrameUiTest : public ::testing::Test {
protected:
    // The loop starts first because the steps after it use its directory and stage. The caches are
    // emptied once the new package root is set, so that sprites loaded by an earlier test are not
    // served in place of these files.
    void SetUp() override {
        _scene = _loop.start();
        writeUiDocument(_loop.dir().path());
        eng::Files::instance()->setPackageRoot(_loop.dir().path());
        eng::Files::instance()->setSearchPaths({});
        resetCaches();
        BackKeyHandler::sharedBackKeyHandler()->clear();
        OverlayLayer::install();
    }
    void TearDown() override {
        // Taking the dialogs off the overlay first lets them do their own cleanup of stack and
        // background; clearing the stack afterwards covers anything left.
        OverlayLayer::sharedInstance()->removeAllChildren();
        BackKeyHandler::sharedBackKeyHandler()->clear();
        resetCaches();
    }
    static void resetCaches() {
        kit::SpriteDocumentCache::instance()->clear();
        eng::RegionCache::instance()->clear();
        eng::SurfaceCache::instance()->clear();
    }
    // Frames enough for every dialog animation to end.
    void settle() { _loop.seconds(0.5); }

    eng::test::Loop _loop;
    eng::SceneRoot* _scene = nullptr;
};

}  // namespace frame_ui_test
