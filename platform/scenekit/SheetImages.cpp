/*
 * Turns sheet image names into surfaces and sprite descriptions into image regions. A surface from
 * load() is passed to region() or registerFrames(); both accept nullptr, so a failed load needs no
 * check in between.
 */
#include "scenekit/SheetImages.h"

#include "engine/Log.h"
#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageRegion.h"
#include "engine/render/PixelFormat.h"
#include "engine/render/RegionCache.h"
#include "engine/render/Surface.h"
#include "engine/render/SurfaceCache.h"

namespace kit {

eng::Surface* SheetImages::load(const std::string& image, bool cache, int pixelFormat) {
    if (image.empty()) {
        return nullptr;
    }
    eng::SurfaceCache* surfaces = eng::SurfaceCache::instance();
    // A cached surface is returned before the format is looked at, so `pixelFormat` matters only
    // for an image loaded here.
    if (eng::Surface* cached = surfaces->find(image)) {
        return cached;
    }
    // The number is tested before the cast, so one that names no pixel format falls back to the
    // default.
    eng::PixelFormat format = eng::isPixelFormat(pixelFormat) ? static_cast<eng::PixelFormat>(pixelFormat)
                                                              : eng::Surface::defaultFormat();
    eng::Surface* surface = nullptr;
    if (cache) {
        surface = surfaces->load(image, format);
    } else if (eng::Bitmap* bitmap = eng::Bitmap::createFromFile(image)) {
        // This surface is not put into the shared cache here.
        surface = eng::Surface::createFromBitmap(bitmap, format);
    }
    if (!surface) {
        eng::logf("scene kit: cannot load sheet image %s", image.c_str());
    }
    return surface;
}

eng::ImageRegion* SheetImages::region(eng::Surface* surface, const SpriteFrameInfo& frame) {
    if (!surface) {
        return nullptr;
    }
    return eng::ImageRegion::create(surface, frame.frame, frame.rotated, frame.offset, frame.spriteSize);
}

void SheetImages::registerFrames(eng::Surface* surface, const SheetInfo& sheet) {
    if (!surface) {
        return;
    }
    eng::RegionCache* regions = eng::RegionCache::instance();
    for (const auto& [name, frame] : sheet.sprites) {
        if (eng::ImageRegion* r = region(surface, frame)) {
            regions->add(name, r);
        }
    }
}

}  // namespace kit
