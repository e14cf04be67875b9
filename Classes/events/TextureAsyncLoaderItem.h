#pragma once

#include <string>

#include "engine/render/PixelFormat.h"

// One texture to load in the background: its image file and the pixel format to decode it to.
struct TextureAsyncLoaderItem {
    std::string fileName;
    eng::PixelFormat pixelFormat = eng::PixelFormat::RGBA8888;
};
