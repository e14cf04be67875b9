#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "net/AbstractRequest.h"
#include "net/Response.h"

typedef void CURL;
struct curl_slist;

namespace httphelper {

class RequestAsyncDelegate;

// One HTTP transfer. Configure it once with `init`, then `send` it on the calling thread (as often
// as needed) or hand it to `sendAsync`, which runs an independent copy on a worker of the shared
// pool. A copy is a separate transfer that owns everything its transfer handle points at; the
// asynchronous GETs draw their connections from one shared cache, so they reuse them per host.
class Request : public AbstractRequest {
public:
    enum Method {
        kMethodDefault = 0,
        kMethodGet = 1,
        kMethodPost = 2,
        kMethodPut = 3,
        kMethodDelete = 4,
    };

    // A transfer that accepts a connection and then sends nothing for this long fails, so that a
    // stalled peer cannot hold a request (and its screen) for ever.
    static constexpr long kDefaultStallTimeout = 120;

    Request();
    Request(const Request& other);
    Request& operator=(const Request& other);
    ~Request() override;

    bool init(const std::string& url, const std::vector<std::string>& headers, long timeoutSeconds,
              int method);
    bool init(const std::string& url, const std::vector<std::string>& headers, long timeoutSeconds,
              int method, const std::string& body, bool escapeBody);

    // True exactly when the server answered 200; any other status, or a transport failure
    // (status -1), is false.
    bool send(Response& response, bool unescape = false);
    // False when no worker thread could be started; then no callback is ever made. Sends beyond
    // the pool's workers wait for one, in the order they were made.
    bool sendAsync(long tag, RequestAsyncDelegate* delegate, bool unescape = false);
    // Asynchronous sends whose last result has not been delivered or queued yet. A result queued for
    // the drawing thread is no longer in flight: DelegateProxy::pendingCount() counts it from then on.
    static long inFlightCount();

    void cancel(bool silent = false) override;
    bool isCancelled() const;
    bool isSilentlyCancelled() const;

    void setUserData(const std::string& userData);
    std::string getUserData() const;
    std::string getURL() const;
    std::vector<char> getResponseData(bool unescape = false) const;
    std::vector<char> getResponseHeaderData() const;
    // The transport's own description of the last failure, empty when there was none.
    std::string getErrorText() const;
    bool setCredentials(const std::string& user, const std::string& password);
    // Seconds without a single received byte after which the transfer fails; 0 turns the limit off.
    bool setStallTimeout(long seconds);
    // Seconds the whole transfer may take, connecting included, however slowly the peer keeps sending;
    // 0 (the default) sets no such limit.
    bool setTotalTimeout(long seconds);
    long totalTimeout() const { return totalTimeout_; }
    // The worker thread that runs this request (default id when it is not an asynchronous copy).
    std::thread::id getWorkerThreadId() const;
    void setWorkerThreadId(std::thread::id id);

    static std::string escapeString(const std::string& text);
    static std::string unescapeString(const std::string& text);
    // An additional certificate file used to verify TLS peers, for every request configured
    // afterwards; empty restores the system's store only.
    static void setCABundle(const std::string& path);
    static std::string getCABundle();
    // Caps both the stall limit and the whole-transfer limit of every transfer configured afterwards
    // at this many seconds, one without such a limit included, so that tests can see a stalled peer
    // fail in seconds; 0 (the default) caps nothing.
    static void setTimeLimitCap(long seconds);
    static long timeLimitCap();

private:
    struct HandleDeleter {
        void operator()(CURL* handle) const;
    };
    struct HeaderListDeleter {
        void operator()(curl_slist* list) const;
    };

    bool applyOptions();
    // Lets this handle's transfers take and leave connections in the process-wide cache.
    void joinSharedConnections();
    void copyConfigurationFrom(const Request& other);
    static size_t onBodyData(char* data, size_t size, size_t count, void* self);
    static size_t onHeaderData(char* data, size_t size, size_t count, void* self);

    std::unique_ptr<CURL, HandleDeleter> handle_;
    std::unique_ptr<curl_slist, HeaderListDeleter> headerList_;
    std::vector<std::string> headerLines_;
    std::thread::id workerThreadId_;
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> silentCancel_{false};
    std::unique_ptr<char[]> errorBuffer_;
    std::string body_;
    std::vector<char> receivedBody_;
    std::vector<char> receivedHeaders_;
    std::string url_;
    std::string userData_;
    long timeoutSeconds_ = 0;
    int method_ = kMethodDefault;
    bool configured_ = false;
    bool hasCredentials_ = false;
    std::string user_;
    std::string password_;
    long stallTimeout_ = kDefaultStallTimeout;
    long totalTimeout_ = 0;
};

}  // namespace httphelper
