/*
 * Shows a packaged picture whose pixels can be dropped and decoded again while its node keeps the
 * same size. init() reads only the header for that size, so a wall can be laid out before anything
 * is decoded. setInView() then loads or drops the surface, and the surface itself is the only
 * record of which state the node is in.
 */
#include "media/GalleryPicture.h"

#include <vector>

#include "engine/Files.h"
#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Surface.h"

GalleryPicture* GalleryPicture::create(const std::string& path) {
    return eng::make<GalleryPicture>(path);
}

bool GalleryPicture::init(const std::string& path) {
    if (!eng::ImageNode::init()) {
        return false;
    }
    const std::vector<unsigned char> bytes = eng::Files::instance()->readBytes(path);
    eng::ImageCodec::Format format;
    int width = 0;
    int height = 0;
    if (bytes.empty() || !eng::ImageCodec::readHeader(bytes.data(), bytes.size(), format, width, height) ||
        width <= 0 || height <= 0) {
        return false;
    }
    path_ = path;
    setContentSize(eng::Sz(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

void GalleryPicture::setInView(bool inView) {
    if (inView == isLoaded()) {
        return;
    }
    if (!inView) {
        // The size is saved and put back around the change of surface, so the layout does not
        // depend on what setSurface does to it.
        const eng::Sz size = contentSize();
        setSurface(nullptr);
        setContentSize(size);
        return;
    }
    eng::Ptr<eng::Bitmap> pixels(eng::Bitmap::createFromFile(path_));
    // If the file cannot be decoded, the node stays unloaded, and the next call with true tries
    // again.
    if (eng::Surface* surface = pixels ? eng::Surface::createFromBitmap(pixels.get()) : nullptr) {
        const eng::Sz size = contentSize();
        setSurface(surface);
        setContentSize(size);
    }
}

// While loaded, the new node is built on the same surface and needs no second decode.
eng::ImageNode* GalleryPicture::copy() const {
    if (surface() != nullptr) {
        return eng::ImageNode::createFromSurface(surface());
    }
    return eng::ImageNode::createUncached(path_);
}
