/*
 * Supplies the sprite document that tests write to disk as "objects.pshs". spriteDocument()
 * assembles one sheet from frameProps() entries and adds two animations that refer to the sheet
 * and its sprites by name. The functions are inline so that several test files can include them.
 */
#pragma once

#include "KitFixture.h"

namespace kittest {

// The cells differ only in their rectangle; all are 32 x 32, without offset or rotation.
inline PValue frameProps(const char* rect) {
    return D({{"TextureProperties", D({{"Frame", S(rect)},
                                       {"SpriteSize", S("{32, 32}")},
                                       {"TextureOffset", S("{0, 0}")},
                                       {"IsRotated", S("false")}})}});
}

// "objects.pshs": sheet "objects" of four 32 x 32 cells (red, green, blue, white) and two animations.
inline PValue spriteDocument() {
    // Each key is the name by which a sprite is looked up. The rectangles must match the colour
    // order of the "sheet.png" that the test writes, or the pixel checks fail.
    PValue sprites = PValue::dict();
    sprites.set("red", frameProps("{{0, 0}, {32, 32}}"));
    sprites.set("green", frameProps("{{32, 0}, {32, 32}}"));
    sprites.set("blue", frameProps("{{64, 0}, {32, 32}}"));
    sprites.set("white", frameProps("{{96, 0}, {32, 32}}"));
    auto frame = [](const char* name) {
        return D({{"spriteframe", S(name)}, {"delayPerUnit", S("1")}, {"offset", S("{0, 0}")}});
    };
    // The animations differ in form as well as content: "walk" gives its delay and loop flag as
    // strings, "spin" as a real and a boolean. "spin" also leaves out Repetitions and
    // RestoreOriginalFrame, so readers must cope with their absence.
    return D({
        {"SHEETS_INFO", A({D({{"SheetName", S("objects")},
                              {"SheetImage", S("sheet.png")},
                              {"Sheet_Sprites_Info", sprites}})})},
        {"SH_ANIMATIONS_LIST", A({D({{"UniqueName", S("walk")},
                                     {"SheetName", S("objects")},
                                     {"Frames", A({frame("red"), frame("green"), frame("blue")})},
                                     {"DelayPerUnit", S("0.1")},
                                     {"Loop", S("false")},
                                     {"Repetitions", S("2")},
                                     {"RestoreOriginalFrame", S("true")}}),
                                  D({{"UniqueName", S("spin")},
                                     {"SheetName", S("objects")},
                                     {"Frames", A({frame("red"), frame("green")})},
                                     {"DelayPerUnit", PValue::real(0.25)},
                                     {"Loop", PValue::boolean(true)}})})},
    });
}

}  // namespace kittest
