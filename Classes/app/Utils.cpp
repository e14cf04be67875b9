/*
 * Answers hit tests on nodes, packs bitmaps into JPEG bytes and lists the files of a folder. The
 * object keeps no state, so calls do not depend on each other. Each helper reports bad input
 * through its return value: false, null or an empty list.
 */
#include "app/Utils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/Files.h"
#include "engine/GraphNode.h"
#include "engine/Pointer.h"
#include "engine/Ptr.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"
#include "host/AndroidUtils.h"
#include "ui/NodePixelReader.h"

Utils* Utils::sharedUtils() {
    static Utils utils;
    return &utils;
}

bool Utils::worldPointInNode(const eng::P2& point, eng::GraphNode* node, bool pixelCheck) const {
    if (!node) {
        return false;
    }
    // The point is taken into the node's own space first, so the box to test starts at 0,0
    // wherever the node stands.
    const eng::P2 local = node->fromWorld(point);
    const eng::Sz s = node->contentSize();
    if (!eng::Box(0.f, 0.f, s.w, s.h).contains(local)) {
        return false;
    }
    if (!pixelCheck) {
        return true;
    }
    // The pixel is read only once the box test has passed. An alpha of 1 already counts as a hit,
    // and a reader that cannot be made counts as a miss.
    eng::Ptr<NodePixelReader> reader = NodePixelReader::create();
    return reader && reader->readPixel(node, local).a != 0;
}

bool Utils::touchInNode(const eng::Pointer* touch, eng::GraphNode* node, bool pixelCheck) const {
    return touch && worldPointInNode(touch->location(), node, pixelCheck);
}

std::unique_ptr<unsigned char[]> Utils::jpegCompressImage(const eng::Bitmap* image, int quality,
                                                          size_t& outSize) const {
    outSize = 0;
    if (!image || image->width() <= 0 || image->height() <= 0) {
        return nullptr;
    }
    eng::PixelRows rgb;
    rgb.width = image->width();
    rgb.height = image->height();
    rgb.bytesPerPixel = 3;
    if (image->hasAlpha()) {
        // Packed RGB: the encoder takes three components, so the alpha channel is dropped here.
        const std::vector<uint8_t>& src = image->pixels();
        const size_t count = static_cast<size_t>(rgb.width) * static_cast<size_t>(rgb.height);
        rgb.data.resize(count * 3);
        // Pixel 2, for example, is read from bytes 8 to 10 and written to bytes 6 to 8; byte 11,
        // its alpha, is skipped.
        for (size_t i = 0; i < count; ++i) {
            rgb.data[i * 3] = src[i * 4];
            rgb.data[i * 3 + 1] = src[i * 4 + 1];
            rgb.data[i * 3 + 2] = src[i * 4 + 2];
        }
    } else {
        // Without alpha the pixels are taken to be three bytes each already, so they need no
        // repacking.
        rgb.data = image->pixels();
    }
    std::vector<uint8_t> jpeg = eng::ImageCodec::encodeJpeg(rgb, quality);
    if (jpeg.empty()) {
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> out(new unsigned char[jpeg.size()]);
    std::copy(jpeg.begin(), jpeg.end(), out.get());
    outSize = jpeg.size();
    return out;
}

std::vector<std::string> Utils::listAllFilesInPath(const std::string& path) const {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    if (path.empty()) {
        return names;
    }
    if (fs::path(path).is_absolute()) {
        std::error_code ec;
        // The error codes keep a missing or unreadable directory from throwing: the loop ends and
        // the names gathered so far are returned.
        for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code fec;
            if (it->is_regular_file(fec)) {
                names.push_back(it->path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    names = eng::Files::instance()->listPackaged(path);
    if (names.empty()) {
        // A phone's packaged assets are only listed by the host.
        names = AndroidUtils::getFilesInAssetsFolder(path);
        std::sort(names.begin(), names.end());
    }
    return names;
}
