#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "comics/DownloadedComicImage.h"
#include "images/ExternalImageLoader.h"
#include "images/ExternalImageLoaderTarget.h"
#include "service/TarveloRequestAsyncDelegate.h"
#include "storage/ComicDTO.h"
#include "storage/ComicsDAO.h"

class LastComicsLoaderDelegate;

// Keeps the daily strips: once a calendar day it reads the newspaper's page for the address of the
// strip about Tarvelo and stores it in the comics table, then loads the pictures of every stored strip
// (through the picture cache) and hands them to its delegate, newest first.
//
// Drawing thread only. Its owner cancels it when it goes away; a result that comes later reaches
// nobody.
class LastComicsLoader : public TarveloRequestAsyncDelegate, public ExternalImageLoaderTarget {
public:
    LastComicsLoader();
    // `comics` is the connection the strips are kept on (tests); null opens the app database's own.
    explicit LastComicsLoader(SQLDatabase* comics);
    ~LastComicsLoader() override;

    void setDelegate(LastComicsLoaderDelegate* delegate) { delegate_ = delegate; }
    // The wall clock (tests set their own).
    void setClock(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

    void startComicsLoad();
    void cancelComicsLoad();
    void startImagesDownload();
    void onImagesDownloadFinish();

    // Whether the page is fetched: nothing is stored, or the newest stored strip (the first of
    // `newestFirst`) is not from the local calendar day of `now`.
    static bool needsPageRequest(const std::vector<ComicDTO>& newestFirst, std::time_t now);

    bool isPageRequestPending() const { return awaitingPage_; }
    size_t expectedImages() const { return expected_; }
    ComicsDAO& comics() { return *comics_; }
    ExternalImageLoader& imageLoader() { return *images_; }

    void onTarveloRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onTarveloRequestFinish(long tag, const httphelper::Response& response) override;
    void onTarveloRequestError(long tag, const httphelper::Response& response, ErrorReason reason) override;
    void onTarveloRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    void onExternalImageLoaderReceivedImage(ExternalImageLoader* loader, eng::Bitmap* image, bool fromCache,
                                            int tag) override;
    void onExternalImageLoaderError(ExternalImageLoader* loader, int tag) override;

private:
    void forgetPageRequest();
    // Whether a page result of this send is still wanted (a cancelled one's is not).
    bool isAwaited(long tag) const;
    void imageArrived();

    LastComicsLoaderDelegate* delegate_ = nullptr;
    std::unique_ptr<ExternalImageLoader> images_;
    std::unique_ptr<ComicsDAO> comics_;
    std::function<std::time_t()> clock_;
    // The page request on its way: its worker copy once sent, so that a close can stop it.
    std::shared_ptr<httphelper::Request> pending_;
    bool awaitingPage_ = false;
    long pageSerial_ = 0;
    size_t expected_ = 0;
    std::vector<DownloadedComicImage> received_;
};
