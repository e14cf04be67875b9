#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "net/RequestAsyncDelegate.h"
#include "profile/NewsHandlerDispatcher.h"
#include "profile/NewsItem.h"

// Fetches the news list from the product site's resource folder and shows each new announcement picture
// once, in its own dialog. One process-wide instance, never destroyed.
//
// A run: handle() (drawing thread) reads the seen ids and sends the list request; the request's worker
// thread parses the list and downloads the pictures of the unseen items synchronously, greatest id
// first; the dispatcher then hands them to the drawing thread, which records their ids and shows them.
// A call to handle() while a run is under way does nothing, so two runs never show the same picture.
class NewsHandler : public httphelper::RequestAsyncDelegate {
public:
    static constexpr const char* kListName = "novedades.json";
    static constexpr long kListTimeoutSeconds = 20;
    static constexpr long kPictureTimeoutSeconds = 10;

    static NewsHandler* getInstance();

    // Drawing thread. False when no run started (one is under way, no address, or no thread).
    bool handle();
    bool isRunning() const;
    // The resource folder for the interface language: ".../br/" in Portuguese, ".../latam/" otherwise;
    // empty when the deployment has no news folder.
    static std::string newsBaseUrl();
    // Any thread; see NewsListParser.
    static void parseNews(const std::string& text, std::vector<NewsItem>& items);
    // The worker's part of a run: downloads what is new and dispatches it.
    void handleNews(std::vector<NewsItem> items);

    void onRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onRequestFinish(long tag, const httphelper::Response& response) override;
    void onRequestError(long tag, const httphelper::Response& response) override;
    void onRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    NewsHandlerDispatcher& dispatcher() { return dispatcher_; }

private:
    NewsHandler() = default;
    ~NewsHandler() override;
    // Hands what the run found to the drawing thread, where the run ends.
    void finishRun();

    mutable std::mutex mutex_;
    bool running_ = false;
    // Fixed by handle() for its run and read by the worker.
    std::vector<std::string> seenIds_;
    std::string baseUrl_;
    bool retina_ = false;
    std::shared_ptr<httphelper::Request> pending_;
    NewsHandlerDispatcher dispatcher_;
};
