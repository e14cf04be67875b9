#pragma once

#include "engine/Geometry.h"
#include "scenekit/PValue.h"

#include <map>
#include <string>
#include <vector>

namespace kit {

// Where one named sprite lies in its sheet image. `frame` is in sheet pixels with the origin at the
// image's top-left corner; a rotated frame is stored turned by 90 degrees clockwise in the sheet.
struct SpriteFrameInfo {
    eng::Box frame;
    eng::Sz spriteSize;
    eng::P2 offset;
    bool rotated = false;
};

struct SheetInfo {
    std::string name;
    std::string image;
    std::map<std::string, SpriteFrameInfo> sprites;
};

struct AnimationFrameInfo {
    std::string spriteName;
    float delayUnits = 1.f;
    eng::P2 offset;
};

// A frame animation: each frame shows for delayUnits x delayPerUnit seconds.
struct AnimationInfo {
    std::string name;
    std::string sheet;
    std::vector<AnimationFrameInfo> frames;
    float delayPerUnit = 0.f;
    bool loop = false;
    int repetitions = 1;
    bool restoreOriginalFrame = false;
};

// A parsed sprite document: its sheets with the frames of their sprites, and its animations.
// Malformed parts are skipped, so a damaged document still offers whatever it describes soundly.
class SpriteDocument {
public:
    SpriteDocument() = default;
    static SpriteDocument fromValue(const PValue& root);

    const SheetInfo* sheet(const std::string& name) const;
    const SpriteFrameInfo* sprite(const std::string& sheet, const std::string& sprite) const;
    const AnimationInfo* animation(const std::string& name) const;
    const std::vector<SheetInfo>& sheets() const { return sheets_; }
    const std::vector<AnimationInfo>& animations() const { return animations_; }
    bool empty() const { return sheets_.empty() && animations_.empty(); }

    // Frame data as written in a "TextureProperties" dictionary (sprite documents and scene sprites).
    static SpriteFrameInfo frameFromProperties(const PValue& textureProperties);

private:
    std::vector<SheetInfo> sheets_;
    std::vector<AnimationInfo> animations_;
};

}  // namespace kit
