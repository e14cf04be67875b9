#pragma once

namespace eng {
class Bitmap;
}
class ExternalImageLoader;

// Hears how the picture loads of an ExternalImageLoader go, on the drawing thread. The tag is the
// caller's number for the load.
class ExternalImageLoaderTarget {
public:
    virtual ~ExternalImageLoaderTarget() = default;
    virtual void onExternalImageLoaderStarted(ExternalImageLoader* /*loader*/, int /*tag*/) {}
    // `image` is valid during the call; retain it to keep it.
    virtual void onExternalImageLoaderReceivedImage(ExternalImageLoader* loader, eng::Bitmap* image,
                                                    bool fromCache, int tag) = 0;
    virtual void onExternalImageLoaderError(ExternalImageLoader* /*loader*/, int /*tag*/) {}
};
