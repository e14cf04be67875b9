#pragma once

#include "scenekit/SpriteDocument.h"

#include <string>

namespace eng {
class ImageRegion;
class Surface;
}  // namespace eng

namespace kit {

// Sheet textures and sprite frames for document sprites.
class SheetImages {
public:
    // The texture of a sheet image. A texture already in the shared cache is used whatever `cache` says;
    // otherwise it is loaded into the cache, or, when `cache` is false, loaded on its own so that it goes
    // with its sprites. `pixelFormat` is a stored pixel-format number, negative for the default format.
    // nullptr (and a log line) when the image cannot be loaded.
    static eng::Surface* load(const std::string& image, bool cache = true, int pixelFormat = -1);
    // The frame of a sprite in a sheet texture; nullptr without a surface.
    static eng::ImageRegion* region(eng::Surface* surface, const SpriteFrameInfo& frame);
    // Registers every sprite of the sheet in the engine's sprite-frame cache under its sprite name.
    static void registerFrames(eng::Surface* surface, const SheetInfo& sheet);
};

}  // namespace kit
