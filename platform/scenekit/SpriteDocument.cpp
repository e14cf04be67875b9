/*
 * Turns a PValue tree into plain sheet and animation records and finds them again by name. Sheets
 * and animations are read independently: an animation refers to its sheet and sprites by name
 * only, and nothing here checks that those names exist. The lookups return pointers into the
 * document's own containers, so they are valid only while the document lives unchanged.
 */
#include "scenekit/SpriteDocument.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Document numbers are outside data: keep them finite and in a sane range before they reach timing code.
float sane(float v, float lo, float hi, float def) {
    // Tested before clamping because NaN compares false with both bounds and would pass through.
    // Infinity also gets the default, not the bound: for DelayPerUnit 5000 becomes 3600, but
    // infinity becomes 0.1.
    if (!std::isfinite(v)) {
        return def;
    }
    return std::clamp(v, lo, hi);
}

}  // namespace

SpriteFrameInfo SpriteDocument::frameFromProperties(const PValue& tp) {
    SpriteFrameInfo f;
    f.frame = tp["Frame"].asRect();
    // Negative sizes become zero before the size is handed to asSize() for SpriteSize below.
    f.frame.size.w = std::max(0.f, f.frame.size.w);
    f.frame.size.h = std::max(0.f, f.frame.size.h);
    f.spriteSize = tp["SpriteSize"].asSize(f.frame.size);
    f.offset = tp["TextureOffset"].asPoint();
    f.rotated = tp["IsRotated"].asBool();
    return f;
}

SpriteDocument SpriteDocument::fromValue(const PValue& root) {
    SpriteDocument doc;
    for (const PValue& s : root["SHEETS_INFO"].items()) {
        SheetInfo sheet;
        sheet.name = s["SheetName"].asString();
        sheet.image = s["SheetImage"].asString();
        if (sheet.name.empty()) {
            continue;
        }
        for (const auto& [name, info] : s["Sheet_Sprites_Info"].entries()) {
            if (!info.isDict()) {
                continue;
            }
            sheet.sprites[name] = frameFromProperties(info["TextureProperties"]);
        }
        doc.sheets_.push_back(std::move(sheet));
    }
    for (const PValue& a : root["SH_ANIMATIONS_LIST"].items()) {
        AnimationInfo anim;
        anim.name = a["UniqueName"].asString();
        if (anim.name.empty()) {
            continue;
        }
        anim.sheet = a["SheetName"].asString();
        anim.delayPerUnit = sane(a["DelayPerUnit"].asFloat(0.1f), 0.f, 3600.f, 0.1f);
        anim.loop = a["Loop"].asBool();
        // Clamped as long long before narrowing, so 5000000000 becomes 1000000 instead of
        // wrapping, and 0 becomes 1.
        anim.repetitions = static_cast<int>(std::clamp<long long>(a["Repetitions"].asInt(1), 1, 1000000));
        anim.restoreOriginalFrame = a["RestoreOriginalFrame"].asBool();
        for (const PValue& fr : a["Frames"].items()) {
            AnimationFrameInfo frame;
            frame.spriteName = fr["spriteframe"].asString();
            if (frame.spriteName.empty()) {
                continue;
            }
            // With 2 units and a DelayPerUnit of 0.1 the frame shows for 0.2 seconds.
            frame.delayUnits = sane(fr["delayPerUnit"].asFloat(1.f), 0.f, 1000.f, 1.f);
            frame.offset = fr["offset"].asPoint();
            anim.frames.push_back(std::move(frame));
        }
        doc.animations_.push_back(std::move(anim));
    }
    return doc;
}

// Names are not made unique on reading; the first sheet with the name wins.
const SheetInfo* SpriteDocument::sheet(const std::string& name) const {
    for (const auto& s : sheets_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

// An unknown sheet and an unknown sprite both give nullptr.
const SpriteFrameInfo* SpriteDocument::sprite(const std::string& sheetName,
                                              const std::string& spriteName) const {
    const SheetInfo* s = sheet(sheetName);
    if (!s) {
        return nullptr;
    }
    auto it = s->sprites.find(spriteName);
    return it == s->sprites.end() ? nullptr : &it->second;
}

const AnimationInfo* SpriteDocument::animation(const std::string& name) const {
    for (const auto& a : animations_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace kit
