/*
 * Runs one whitelist download at a time and turns its outcome into observer calls.
 * downloadWhitelist claims downloading_ and sends the request with this object as its delegate;
 * the worker's callbacks store the body, post the outcome to the dispatcher and then call
 * downloadEnded. The dispatcher leads back to the onMainThreadNotify methods, which walk the
 * observer list. mutex_ guards running_ and closing_, which the worker shares with the destructor,
 * while observers_ has no lock and must stay on the drawing thread.
 */
#include "social/MessagesWhitelistLoader.h"

#include <algorithm>

#include "events/MainThreadNotifyDispatcher.h"
#include "net/Request.h"
#include "service/ResponseParser.h"
#include "service/ServiceEnvironment.h"
#include "service/WhitelistLanguage.h"
#include "service/WhitelistRequest.h"
#include "social/MessagesWhitelistLoaderObserver.h"
#include "storage/MessageWhitelistDAO.h"

MessagesWhitelistLoader* MessagesWhitelistLoader::sharedMessagesWhitelistLoader() {
    static MessagesWhitelistLoader* loader = new MessagesWhitelistLoader();
    return loader;
}

MessagesWhitelistLoader::MessagesWhitelistLoader() {
    // Owned here: the dispatcher outlives the loader only inside notifications still queued, and those
    // find it detached.
    dispatcher_ = MainThreadNotifyDispatcher::create(this);
}

MessagesWhitelistLoader::~MessagesWhitelistLoader() {
    {
        // The wait below releases the mutex while it sleeps, so downloadEnded can take it and
        // clear downloading_. If the worker has not yet reported its request, running_ is null
        // here and closing_ makes onRequestWillSend do the cancelling.
        std::unique_lock<std::mutex> lock(mutex_);
        closing_ = true;
        if (running_) {
            running_->cancel();
        }
        ended_.wait(lock, [this] { return !downloading_.load(); });
    }
    // Detached only after the wait, because the worker's callbacks post through dispatcher_ until
    // they reach downloadEnded.
    if (dispatcher_) {
        dispatcher_->detach();
    }
}

std::string MessagesWhitelistLoader::currentRegion() {
    return ServiceEnvironment::isPortuguese() ? kRegionPortuguese : kRegionSpanish;
}

bool MessagesWhitelistLoader::isWhitelistLoaded() const {
    return MessageWhitelistDAO().isWhitelistLoaded();
}

bool MessagesWhitelistLoader::downloadWhitelist(const std::string& accessToken) {
    const int language =
        ServiceEnvironment::isPortuguese() ? kWhitelistLanguagePortuguese : kWhitelistLanguageSpanish;
    WhitelistRequest request;
    // Checked before downloading_ is claimed, so a failure has nothing to undo; it answers false
    // even while an earlier download runs.
    if (!request.init(accessToken, language)) {
        return false;
    }
    // The exchange tests and sets the flag in one step, so two calls cannot both go on to send.
    if (downloading_.exchange(true)) {
        return true;
    }
    if (!request.sendAsync(0, this)) {
        // Clears the flag again; otherwise later calls would answer true without a download and
        // the destructor would wait for ever.
        downloadEnded();
        return false;
    }
    return true;
}

void MessagesWhitelistLoader::addObserver(MessagesWhitelistLoaderObserver* observer) {
    if (observer != nullptr && !hasObserver(observer)) {
        observers_.push_back(observer);
    }
}

void MessagesWhitelistLoader::removeObserver(MessagesWhitelistLoaderObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

bool MessagesWhitelistLoader::hasObserver(const MessagesWhitelistLoaderObserver* observer) const {
    return std::find(observers_.begin(), observers_.end(), observer) != observers_.end();
}

bool MessagesWhitelistLoader::storeWhitelistBody(const std::vector<char>& body) {
    MessageWhitelistDTO whitelist;
    // An empty list is refused before the DAO is reached, so such a reply cannot replace stored
    // phrases.
    if (!ResponseParser::parse(body, whitelist) || whitelist.entries.empty()) {
        return false;
    }
    return MessageWhitelistDAO().insertWhitelist(whitelist);
}

void MessagesWhitelistLoader::onRequestWillSend(long, const std::shared_ptr<httphelper::Request>& request) {
    {
        // Under the same mutex as the destructor, so either the destructor finds running_ and
        // cancels it, or this method sees closing_ and does so.
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = request;
        if (closing_) {
            request->cancel();
        }
    }
    dispatcher_->postBegin();
}

void MessagesWhitelistLoader::onRequestFinish(long, const httphelper::Response& response) {
    if (storeWhitelistBody(response.body)) {
        dispatcher_->postFinish();
    } else {
        dispatcher_->postError();
    }
    // Comes after the post, since the destructor may finish as soon as downloading_ is false and
    // dispatcher_ would then be gone.
    downloadEnded();
}

void MessagesWhitelistLoader::onRequestError(long, const httphelper::Response&) {
    dispatcher_->postError();
    downloadEnded();
}

// Observers have no separate call for a cancelled download; they hear it as a failure.
void MessagesWhitelistLoader::onRequestCancelled(long, const std::shared_ptr<httphelper::Request>&) {
    dispatcher_->postError();
    downloadEnded();
}

void MessagesWhitelistLoader::downloadEnded() {
    std::lock_guard<std::mutex> lock(mutex_);
    running_.reset();
    downloading_ = false;
    // Notifying with the mutex held keeps the waiting destructor from going on to destroy ended_
    // before this call has returned.
    ended_.notify_all();
}

void MessagesWhitelistLoader::onMainThreadNotifyBegin() {
    notifyObservers(&MessagesWhitelistLoaderObserver::onMessagesWhitelistLoaderBegin);
}

void MessagesWhitelistLoader::onMainThreadNotifyFinish() {
    notifyObservers(&MessagesWhitelistLoaderObserver::onMessagesWhitelistLoaderFinish);
}

void MessagesWhitelistLoader::onMainThreadNotifyError() {
    notifyObservers(&MessagesWhitelistLoaderObserver::onMessagesWhitelistLoaderFail);
}

void MessagesWhitelistLoader::notifyObservers(Notification notification) {
    // A copy, because observers remove themselves (and may add others) while they are told; one removed
    // during the walk is skipped, one added during it first hears the next notification.
    const std::vector<MessagesWhitelistLoaderObserver*> walk = observers_;
    for (MessagesWhitelistLoaderObserver* observer : walk) {
        if (hasObserver(observer)) {
            (observer->*notification)(this);
        }
    }
}
