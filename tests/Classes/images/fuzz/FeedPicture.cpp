/*
 * Runs one input through header check, decode, cache store and cache read, sharing one database
 * and one cache key across inputs.
 */
#include "fuzz/FeedPicture.h"

#include <cstdlib>

#include "images/ExternalImageCacheDAO.h"
#include "images/RemoteImageDecoder.h"
#include "storage/SQLDatabase.h"

namespace imagefuzz {

void feedPicture(const uint8_t* data, size_t size) {
    // One in-memory cache for the whole run, as the app keeps one database for its run.
    static SQLDatabase* database = [] {
        auto* db = new SQLDatabase(":memory:");
        db->open();
        return db;
    }();
    static ExternalImageCacheDAO* cache = new ExternalImageCacheDAO(database);

    RemoteImageDecoder::Format format;
    int width = 0, height = 0;
    const bool header = RemoteImageDecoder::readHeader(data, size, format, width, height);
    eng::Ptr<eng::Bitmap> direct = RemoteImageDecoder::decode(data, size);
    // A picture that decodes must have had a readable header of the same size. The reverse is
    // allowed: a good header with a failed decode returns below.
    if (direct && (!header || direct->width() != width || direct->height() != height)) {
        std::abort();
    }
    if (!direct) {
        return;
    }
    // The key is the same for each input, so the read back must yield this picture, not an earlier
    // one.
    if (!cache->storeInCache("fuzz", data, size)) {
        std::abort();
    }
    eng::Ptr<eng::Bitmap> cached = cache->getFromCache("fuzz");
    if (!cached || cached->width() != direct->width() || cached->pixels() != direct->pixels()) {
        std::abort();
    }
}

}  // namespace imagefuzz
