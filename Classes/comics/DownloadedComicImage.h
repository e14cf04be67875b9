#pragma once

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"

// One strip picture received, with its place in the list of stored strips (0 the newest).
struct DownloadedComicImage {
    eng::Ptr<eng::Bitmap> image;
    int index = 0;
};
