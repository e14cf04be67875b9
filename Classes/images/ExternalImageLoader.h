#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "images/ExternalImageCacheDAO.h"
#include "images/ExternalImageLoaderTarget.h"
#include "net/MainThreadRequestAsyncDelegate.h"
#include "net/Response.h"

namespace httphelper {
class Request;
}

// Fetches pictures by address for the screens that show pictures from the network, and keeps them an
// hour in the picture cache. Every outcome of a load reaches the target exactly once: a cache hit, or a
// load that cannot even be sent, at once inside loadImage; a download on a later frame, after its bytes
// were decoded on the decode thread (ImageDecodeQueue). Cancelled loads report nothing.
//
// Drawing thread only, except loadImageSynchronous. Belongs to the screen that uses it; destroying it
// cancels its loads.
class ExternalImageLoader : public httphelper::MainThreadRequestAsyncDelegate {
public:
    static constexpr long kRequestTimeoutSeconds = 15;

    explicit ExternalImageLoader(ExternalImageLoaderTarget* target);
    ~ExternalImageLoader() override;
    ExternalImageLoader(const ExternalImageLoader&) = delete;
    ExternalImageLoader& operator=(const ExternalImageLoader&) = delete;

    void setTarget(ExternalImageLoaderTarget* target) { target_ = target; }
    ExternalImageLoaderTarget* target() const { return target_; }

    // With `useCache`, a live cache entry answers without a request. Otherwise a GET without extra
    // headers and with a 15-second limit; a body that decodes is cached under `url`.
    void loadImage(const std::string& url, bool useCache, int tag);
    // The same on the calling thread, blocking, without target calls; none on any failure.
    eng::Ptr<eng::Bitmap> loadImageSynchronous(const std::string& url, bool useCache);
    // Cancels every load in progress; none of them reports anything.
    void cancelPending();
    // Loads sent or decoding, not yet reported.
    size_t activeCount() const { return active_.size(); }

    void clearFromCache(const std::string& url);
    void clearCache();
    ExternalImageCacheDAO& cache() { return *cache_; }

    // The body of a response as a picture, or none.
    static eng::Ptr<eng::Bitmap> createImageFromResponse(const httphelper::Response& response);

    void onMainThreadRequestWillSend(long serial,
                                     const std::shared_ptr<httphelper::Request>& request) override;
    void onMainThreadRequestFinish(long serial, const httphelper::Response& response) override;
    void onMainThreadRequestError(long serial, const httphelper::Response& response) override;
    void onMainThreadRequestCancelled(long serial,
                                      const std::shared_ptr<httphelper::Request>& request) override;

private:
    // One load in progress, under the serial its request was sent with (callers' tags may repeat).
    struct Active {
        int tag = 0;
        std::string url;
        std::shared_ptr<httphelper::Request> request;  // the worker's copy, known from will-send on
    };

    void onDecoded(long serial, const std::shared_ptr<const std::vector<char>>& bytes, eng::Bitmap* image);
    void reportError(int tag);

    ExternalImageLoaderTarget* target_ = nullptr;
    std::unique_ptr<ExternalImageCacheDAO> cache_;
    std::map<long, Active> active_;
    long nextSerial_ = 1;
    // Cleared by the destructor, so that a decode handed back later finds nobody.
    std::shared_ptr<bool> alive_;
};
