/*
 * Runs one news check at a time, from the list request through the picture downloads to the
 * dispatcher. The mutex guards the run flag, the values fixed for the run and the pending request,
 * and is released before any download or dispatch. Finish, error and cancel all end in
 * finishRun(), which is what allows a next run.
 */
#include "profile/NewsHandler.h"

#include <algorithm>
#include <utility>

#include "engine/render/ImageCodec.h"
#include "i18n/Localization.h"
#include "net/Request.h"
#include "profile/NewsListParser.h"
#include "profile/NewsRecord.h"
#include "service/DeploymentSettings.h"
#include "ui/UIUtils.h"

NewsHandler* NewsHandler::getInstance() {
    static NewsHandler* instance = new NewsHandler();
    return instance;
}

NewsHandler::~NewsHandler() {
    std::shared_ptr<httphelper::Request> pending;
    {
        // Only the pointer is copied under the lock. The request callbacks take this same
        // non-recursive mutex, so cancelling while holding it could deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        pending = pending_;
    }
    if (pending) {
        pending->cancel(true);
    }
}

std::string NewsHandler::newsBaseUrl() {
    const std::string folder = DeploymentSettings::sharedSettings()->values().newsBaseUrl;
    if (folder.empty()) {
        return "";
    }
    const bool portuguese = Localization::getInstance()->currentLanguage() == eng::Device::Lang::Portuguese;
    return folder + (folder.back() == '/' ? "" : "/") + (portuguese ? "br/" : "latam/");
}

bool NewsHandler::handle() {
    const std::string base = newsBaseUrl();
    if (base.empty()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Testing and setting the flag under one lock keeps two callers from both starting a run.
        if (running_) {
            return false;
        }
        running_ = true;
        seenIds_ = NewsRecord::allNewsIds();
        baseUrl_ = base;
        retina_ = UIUtils::sharedUtils()->useRetinaResources();
    }
    httphelper::Request request;
    if (request.init(base + kListName, {}, kListTimeoutSeconds, httphelper::Request::kMethodGet) &&
        request.sendAsync(0, this, false)) {
        return true;
    }
    // No callback will end a run that was never sent, so the flag is cleared here; otherwise later
    // calls would be refused.
    std::lock_guard<std::mutex> lock(mutex_);
    running_ = false;
    return false;
}

bool NewsHandler::isRunning() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_;
}

void NewsHandler::parseNews(const std::string& text, std::vector<NewsItem>& items) {
    NewsListParser::parse(text, items);
}

void NewsHandler::handleNews(std::vector<NewsItem> items) {
    std::vector<std::string> seen;
    std::string base;
    bool retina = false;
    {
        // Works on copies, so isRunning() and handle() are not blocked during slow downloads.
        std::lock_guard<std::mutex> lock(mutex_);
        seen = seenIds_;
        base = baseUrl_;
        retina = retina_;
    }
    std::stable_sort(items.begin(), items.end());
    for (const NewsItem& item : items) {
        if (std::find(seen.begin(), seen.end(), item.newsId) != seen.end()) {
            continue;
        }
        httphelper::Request request;
        httphelper::Response response;
        // With a base ending in "latam/" and the id 12, the address ends in "latam/12/" and the
        // file name for the resolution.
        const std::string url = base + item.newsId + "/" + (retina ? item.hd : item.sd);
        if (!request.init(url, {}, kPictureTimeoutSeconds, httphelper::Request::kMethodGet) ||
            !request.send(response)) {
            continue;  // tried again next time
        }
        NewsHandlerDispatcher::Picture picture;
        picture.newsId = item.newsId;
        const auto* bytes = reinterpret_cast<const uint8_t*>(response.body.data());
        // A picture that does not decode is neither dispatched nor added to seen, so a later entry
        // with the same id still gets its try.
        if (eng::ImageCodec::decode(bytes, response.body.size(), picture.rows)) {
            dispatcher_.add(std::move(picture));
            // A list naming the same id twice shows it once.
            seen.push_back(item.newsId);
        }
    }
}

// The run counts as under way until the dispatcher calls back. Call it without the mutex, which
// the callback locks.
void NewsHandler::finishRun() {
    dispatcher_.dispatch([this]() {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    });
}

void NewsHandler::onRequestWillSend(long, const std::shared_ptr<httphelper::Request>& request) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_ = request;
}

void NewsHandler::onRequestFinish(long, const httphelper::Response& response) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
    }
    std::vector<NewsItem> items;
    parseNews(std::string(response.body.begin(), response.body.end()), items);
    handleNews(std::move(items));
    finishRun();
}

void NewsHandler::onRequestError(long, const httphelper::Response&) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
    }
    // There is nothing new to show, but the run must still be ended.
    finishRun();
}

void NewsHandler::onRequestCancelled(long, const std::shared_ptr<httphelper::Request>&) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_.reset();
    }
    finishRun();
}
