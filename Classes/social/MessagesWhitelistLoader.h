#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "events/MainThreadNotifyTarget.h"
#include "net/RequestAsyncDelegate.h"

class MainThreadNotifyDispatcher;
class MessagesWhitelistLoaderObserver;

// Downloads the phrase whitelist of the interface's region ("BR" in Portuguese, "AR" otherwise) and
// stores it in the app database, replacing the old one as a whole.
//
// Threads: the request's results arrive on its worker thread, where the body is parsed and stored (on a
// connection of its own). Observers hear begin, finish and fail on the drawing thread only: the worker
// posts each notification through the engine's thread-safe queue (MainThreadNotifyDispatcher), never
// through the scheduler's timers, and a posted notification whose loader has gone does nothing.
// Every other method is for the drawing thread.
class MessagesWhitelistLoader : public httphelper::RequestAsyncDelegate, private MainThreadNotifyTarget {
public:
    static constexpr const char* kRegionSpanish = "AR";
    static constexpr const char* kRegionPortuguese = "BR";

    // The process-wide loader; it lives for the process.
    static MessagesWhitelistLoader* sharedMessagesWhitelistLoader();

    MessagesWhitelistLoader();
    // Cancels a download still running and waits for its worker to let go of this loader.
    ~MessagesWhitelistLoader() override;
    MessagesWhitelistLoader(const MessagesWhitelistLoader&) = delete;
    MessagesWhitelistLoader& operator=(const MessagesWhitelistLoader&) = delete;

    // The stored whitelist has at least one phrase. Opens one connection to the app database per call.
    bool isWhitelistLoaded() const;
    // Starts the download with the session's token. False when the request cannot be built (an empty
    // token, no service address) or no worker could start; then no notification follows. While a
    // download runs another call starts nothing and answers true: its observers hear the running one.
    bool downloadWhitelist(const std::string& accessToken);
    bool isDownloading() const { return downloading_.load(); }

    // Appends unless already present. Not owned.
    void addObserver(MessagesWhitelistLoaderObserver* observer);
    // Removes it if present; an observer removed during a notification is not called by it any more.
    void removeObserver(MessagesWhitelistLoaderObserver* observer);
    bool hasObserver(const MessagesWhitelistLoaderObserver* observer) const;
    size_t observerCount() const { return observers_.size(); }

    // The region code for the interface language.
    static std::string currentRegion();

    // Worker thread.
    void onRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onRequestFinish(long tag, const httphelper::Response& response) override;
    void onRequestError(long tag, const httphelper::Response& response) override;
    void onRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    // Parses a whitelist body and stores it; false (and the stored whitelist untouched) for a body that
    // is not a whitelist, an empty whitelist, or a failed write. Any thread.
    static bool storeWhitelistBody(const std::vector<char>& body);

private:
    using Notification = void (MessagesWhitelistLoaderObserver::*)(MessagesWhitelistLoader*);

    void onMainThreadNotifyBegin() override;
    void onMainThreadNotifyFinish() override;
    void onMainThreadNotifyError() override;
    void notifyObservers(Notification notification);
    // The worker's last word: after it this loader is not touched by the worker again.
    void downloadEnded();

    eng::Ptr<MainThreadNotifyDispatcher> dispatcher_;
    std::vector<MessagesWhitelistLoaderObserver*> observers_;
    std::atomic<bool> downloading_{false};

    std::mutex mutex_;
    std::condition_variable ended_;
    std::shared_ptr<httphelper::Request> running_;
    bool closing_ = false;
};
