/*
 * Brings the stored comic strips up to date and delivers their pictures in one batch.
 * startComicsLoad asks for the page when the newest stored strip is from another day; the answer
 * is stored, and then, as after a failure or with no request, startImagesDownload asks for every
 * stored picture. Each picture's answer lowers expected_, and the one that brings it to zero hands
 * the batch to the delegate. Cancelling clears both waits, so late answers find nothing to act on.
 */
#include "comics/LastComicsLoader.h"

#include <algorithm>

#include "comics/LastComicRequest.h"
#include "comics/LastComicsLoaderDelegate.h"

LastComicsLoader::LastComicsLoader() : LastComicsLoader(nullptr) {}

LastComicsLoader::LastComicsLoader(SQLDatabase* comics)
    : images_(std::make_unique<ExternalImageLoader>(this)),
      comics_(comics != nullptr ? std::make_unique<ComicsDAO>(comics) : std::make_unique<ComicsDAO>()),
      clock_([] { return std::time(nullptr); }) {}

LastComicsLoader::~LastComicsLoader() {
    // Cleared before cancelling, so that nothing the cancel sets off can call back into the owner.
    delegate_ = nullptr;
    cancelComicsLoad();
}

bool LastComicsLoader::needsPageRequest(const std::vector<ComicDTO>& newestFirst, std::time_t now) {
    if (newestFirst.empty()) {
        return true;
    }
    const std::time_t stored = static_cast<std::time_t>(newestFirst.front().date);
    std::tm day{};
    std::tm today{};
    if (localtime_r(&stored, &day) == nullptr || localtime_r(&now, &today) == nullptr) {
        return true;
    }
    // Calendar fields are compared, not elapsed hours: a strip stored at 23:50 is out of date at
    // 00:10, while one stored at 00:10 still serves at 23:50.
    return day.tm_year != today.tm_year || day.tm_mon != today.tm_mon || day.tm_mday != today.tm_mday;
}

void LastComicsLoader::startComicsLoad() {
    const bool fetch = needsPageRequest(comics_->allComics(), clock_());
    if (delegate_ != nullptr) {
        delegate_->onLastComicsLoaderStarted(this);
    }
    // A second start during a page request only reports the start again; the answer already on its
    // way will lead to the pictures.
    if (!fetch || awaitingPage_) {
        if (!awaitingPage_) {
            startImagesDownload();
        }
        return;
    }
    LastComicRequest request;
    awaitingPage_ = true;
    // Each send gets a new tag: if send 4 is cancelled and 5 follows, a late answer tagged 4 fails
    // isAwaited and is dropped.
    if (!request.init() || !request.sendAsync(++pageSerial_, this, false)) {
        // Never sent, so nothing will answer: the stored strips are all there is.
        forgetPageRequest();
        startImagesDownload();
    }
}

void LastComicsLoader::forgetPageRequest() {
    pending_.reset();
    awaitingPage_ = false;
}

void LastComicsLoader::cancelComicsLoad() {
    if (pending_) {
        pending_->cancel(true);
    }
    forgetPageRequest();
    images_->cancelPending();
    // Zero makes the picture callbacks return early; without that check a late one would decrement
    // the unsigned count below zero and wrap it.
    expected_ = 0;
    received_.clear();
}

bool LastComicsLoader::isAwaited(long tag) const {
    return awaitingPage_ && tag == pageSerial_;
}

void LastComicsLoader::onTarveloRequestWillSend(long tag,
                                                const std::shared_ptr<httphelper::Request>& request) {
    if (isAwaited(tag)) {
        pending_ = request;
    } else if (request) {
        request->cancel(true);  // cancelled before it left
    }
}

void LastComicsLoader::onTarveloRequestCancelled(long /*tag*/,
                                                 const std::shared_ptr<httphelper::Request>& /*request*/) {}

void LastComicsLoader::onTarveloRequestFinish(long tag, const httphelper::Response& response) {
    if (!isAwaited(tag)) {
        return;
    }
    forgetPageRequest();
    const std::string page(response.body.begin(), response.body.end());
    // Stored even when empty: no other page is asked for today.
    comics_->insertComic(ComicDTO{LastComicRequest::stripAddress(page), static_cast<long>(clock_())});
    startImagesDownload();
}

void LastComicsLoader::onTarveloRequestError(long tag, const httphelper::Response& /*response*/,
                                             ErrorReason /*reason*/) {
    if (!isAwaited(tag)) {
        return;
    }
    // Nothing is stored on failure, so the next start may ask for the page again, even on the same
    // day.
    forgetPageRequest();
    startImagesDownload();
}

void LastComicsLoader::startImagesDownload() {
    if (expected_ > 0) {
        images_->cancelPending();
        expected_ = 0;
        received_.clear();
    }
    const std::vector<ComicDTO> comics = comics_->allComics();
    if (comics.empty()) {
        // Nothing stored and nothing fetched: say so rather than wait for pictures that never come.
        if (delegate_ != nullptr) {
            delegate_->onLastComicsLoaderError(this);
        }
        return;
    }
    // Set first: a cached picture answers from inside loadImage.
    expected_ = comics.size();
    for (size_t i = 0; i < comics.size(); ++i) {
        // The tag is the strip's place in the newest-first list, which later restores the order.
        images_->loadImage(comics[i].url, true, static_cast<int>(i));
    }
}

void LastComicsLoader::onExternalImageLoaderReceivedImage(ExternalImageLoader* /*loader*/, eng::Bitmap* image,
                                                          bool /*fromCache*/, int tag) {
    if (expected_ == 0) {
        return;
    }
    if (image != nullptr) {
        received_.push_back(DownloadedComicImage{eng::Ptr<eng::Bitmap>(image), tag});
    }
    imageArrived();
}

void LastComicsLoader::onExternalImageLoaderError(ExternalImageLoader* /*loader*/, int /*tag*/) {
    if (expected_ == 0) {
        return;
    }
    // A failed picture counts as answered too: with three strips and one failure the count still
    // goes 3, 2, 1, 0, and two pictures are delivered.
    imageArrived();
}

void LastComicsLoader::imageArrived() {
    if (--expected_ == 0) {
        onImagesDownloadFinish();
    }
}

void LastComicsLoader::onImagesDownloadFinish() {
    if (delegate_ == nullptr) {
        return;
    }
    std::vector<DownloadedComicImage> received;
    // Emptied before the delegate is called, so a load started from the callback begins with a
    // clean list, while the local references keep the bitmaps alive during the call.
    received.swap(received_);
    std::stable_sort(
        received.begin(), received.end(),
        [](const DownloadedComicImage& a, const DownloadedComicImage& b) { return a.index < b.index; });
    std::vector<eng::Bitmap*> images;
    for (const DownloadedComicImage& one : received) {
        images.push_back(one.image.get());
    }
    delegate_->onLastComicsLoaderFinished(this, images);
}
