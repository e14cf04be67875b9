/*
 * Loads pictures by address from the cache or over HTTP and reports them to a target. An
 * asynchronous load is entered in active_ under a serial number, and the request callbacks and the
 * decode step find it again by that number. A finished transfer goes to the decode queue, then
 * onDecoded stores the bytes and calls the target. Removing the entry is what cancels a load:
 * later steps that do not find the serial stop quietly. The synchronous variant bypasses active_
 * and the target.
 */
#include "images/ExternalImageLoader.h"

#include <vector>

#include "images/ImageDecodeQueue.h"
#include "images/RemoteImageDecoder.h"
#include "net/Request.h"

ExternalImageLoader::ExternalImageLoader(ExternalImageLoaderTarget* target)
    : target_(target),
      cache_(std::make_unique<ExternalImageCacheDAO>()),
      alive_(std::make_shared<bool>(true)) {}

// A decode job may still hold a callback with a raw pointer to this loader. Setting the flag makes
// that callback return without touching it, while cancelPending deals with the transfers.
ExternalImageLoader::~ExternalImageLoader() {
    *alive_ = false;
    cancelPending();
}

eng::Ptr<eng::Bitmap> ExternalImageLoader::createImageFromResponse(const httphelper::Response& response) {
    if (response.body.empty()) {
        return nullptr;
    }
    return RemoteImageDecoder::decode(reinterpret_cast<const uint8_t*>(response.body.data()),
                                      response.body.size());
}

void ExternalImageLoader::reportError(int tag) {
    if (target_ != nullptr) {
        target_->onExternalImageLoaderError(this, tag);
    }
}

void ExternalImageLoader::loadImage(const std::string& url, bool useCache, int tag) {
    if (useCache) {
        // On a hit the target is called before loadImage returns, so callers must be ready for the
        // answer by then.
        if (eng::Ptr<eng::Bitmap> cached = cache_->getFromCache(url)) {
            if (target_ != nullptr) {
                target_->onExternalImageLoaderReceivedImage(this, cached.get(), true, tag);
            }
            return;
        }
    }
    httphelper::Request request;
    // Loads are told apart by serial rather than by tag, so two loads may carry the same tag.
    const long serial = nextSerial_++;
    if (url.empty() || !request.init(url, {}, kRequestTimeoutSeconds, httphelper::Request::kMethodGet)) {
        reportError(tag);
        return;
    }
    // Entered before sending because the callbacks look the serial up. The request stays null
    // until onMainThreadRequestWillSend supplies it.
    active_[serial] = Active{tag, url, nullptr};
    if (!request.sendAsync(serial, this)) {
        // No worker could start, so no callback will ever come: say so now.
        active_.erase(serial);
        reportError(tag);
    }
}

// Blocks the caller until the transfer and decoding end. Since the load is not in active_,
// cancelPending does not reach it; each failure comes back as null.
eng::Ptr<eng::Bitmap> ExternalImageLoader::loadImageSynchronous(const std::string& url, bool useCache) {
    if (useCache) {
        if (eng::Ptr<eng::Bitmap> cached = cache_->getFromCache(url)) {
            return cached;
        }
    }
    httphelper::Request request;
    httphelper::Response response;
    if (url.empty() || !request.init(url, {}, kRequestTimeoutSeconds, httphelper::Request::kMethodGet) ||
        !request.send(response)) {
        return nullptr;
    }
    eng::Ptr<eng::Bitmap> image = createImageFromResponse(response);
    // Only bytes that decoded are cached, so an error page sent in place of a picture is not kept.
    if (image) {
        cache_->storeInCache(url, response.body.data(), response.body.size());
    }
    return image;
}

void ExternalImageLoader::cancelPending() {
    std::map<long, Active> active;
    // Swapping empties active_ before any cancel runs, so a callback that erases from active_
    // cannot disturb the loop, which walks the local map.
    active.swap(active_);
    for (auto& [serial, load] : active) {
        // A null request means that the transfer has not been announced yet or has already
        // finished. The first is cancelled in onMainThreadRequestWillSend, the second dropped in
        // onDecoded, both because the serial is gone.
        if (load.request) {
            load.request->cancel(true);
        }
    }
}

void ExternalImageLoader::clearFromCache(const std::string& url) {
    if (!url.empty()) {
        cache_->clearFromCache(url);
    }
}

void ExternalImageLoader::clearCache() {
    cache_->clearCache();
}

void ExternalImageLoader::onMainThreadRequestWillSend(long serial,
                                                      const std::shared_ptr<httphelper::Request>& request) {
    auto found = active_.find(serial);
    if (found == active_.end()) {
        // Cancelled before its worker started: stop the transfer too.
        if (request) {
            request->cancel(true);
        }
        return;
    }
    found->second.request = request;
    if (target_ != nullptr) {
        target_->onExternalImageLoaderStarted(this, found->second.tag);
    }
}

void ExternalImageLoader::onMainThreadRequestFinish(long serial, const httphelper::Response& response) {
    auto found = active_.find(serial);
    if (found == active_.end()) {
        return;
    }
    // The transfer is over, so the request is released, but the entry stays: it lets a cancel
    // during decoding still take effect.
    found->second.request.reset();
    // The body is copied into shared storage because decoding outlives this callback's response
    // reference, and onDecoded needs the original bytes for the cache.
    auto bytes = std::make_shared<const std::vector<char>>(response.body);
    // The weak pointer lets the callback find out whether the loader still exists before it uses
    // `this`.
    std::weak_ptr<bool> alive = alive_;
    ImageDecodeQueue::sharedQueue()->decode(bytes, [this, alive, serial, bytes](eng::Ptr<eng::Bitmap> image) {
        std::shared_ptr<bool> living = alive.lock();
        if (living && *living) {
            onDecoded(serial, bytes, image.get());
        }
    });
}

void ExternalImageLoader::onDecoded(long serial, const std::shared_ptr<const std::vector<char>>& bytes,
                                    eng::Bitmap* image) {
    auto found = active_.find(serial);
    if (found == active_.end()) {
        return;  // cancelled while it was decoding
    }
    // Copied and erased before the target is called: the erase ends the iterator's validity, and
    // the target may start or cancel loads from its callback.
    const Active load = found->second;
    active_.erase(found);
    if (image == nullptr) {
        reportError(load.tag);
        return;
    }
    // Stored under the address asked for: a redirect must not file the picture under another one.
    cache_->storeInCache(load.url, bytes->data(), bytes->size());
    if (target_ != nullptr) {
        // Holds a reference to the picture until the target's callback returns.
        eng::Ptr<eng::Bitmap> keep(image);
        target_->onExternalImageLoaderReceivedImage(this, image, false, load.tag);
    }
}

void ExternalImageLoader::onMainThreadRequestError(long serial, const httphelper::Response&) {
    auto found = active_.find(serial);
    if (found == active_.end()) {
        return;
    }
    // The tag is read first because erasing the entry destroys it.
    const int tag = found->second.tag;
    active_.erase(found);
    reportError(tag);
}

void ExternalImageLoader::onMainThreadRequestCancelled(long serial,
                                                       const std::shared_ptr<httphelper::Request>&) {
    // The target is not told about a cancel. Erasing a serial that cancelPending already removed
    // does nothing.
    active_.erase(serial);
}
