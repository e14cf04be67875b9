#include "net/Request.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "net/InFlightRequests.h"
#include "net/MainThreadRequestAsyncDelegate.h"
#include "net/RequestWorkerPool.h"
#include "net/RequestWorkerThread.h"
#include "net/RequestWorkerThreadParam.h"

namespace httphelper {

namespace {

// libcurl rebuilds its version text in one static buffer at every curl_version() call, so two threads
// configuring transfers at once would race on it: ask once.
const char* userAgent() {
    static const std::string agent = curl_version();
    return agent.c_str();
}

// Addresses can come from service answers; nothing but web transfers may ever be started from them.
constexpr const char* kAllowedProtocols = "http,https";

std::mutex& caBundleMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& caBundlePath() {
    static std::string path;
    return path;
}

std::atomic<long> timeLimitCapSeconds{0};

// A limit of `seconds` (0: none) under the process-wide cap.
long capped(long seconds) {
    const long cap = timeLimitCapSeconds.load();
    if (cap <= 0) {
        return seconds;
    }
    return seconds <= 0 ? cap : std::min(seconds, cap);
}

// libcurl's global set-up is not safe to race with the first handles made on worker threads.
void ensureGlobalInit() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

// One connection cache (and name cache) for every transfer of the process, so that a request reuses
// the open connection a finished one left to its host instead of connecting anew; libcurl calls
// these locks around every use from any thread. Never freed: handles may still point at it when
// static objects go at exit.
std::mutex shareLocks[CURL_LOCK_DATA_LAST];

void lockShare(CURL*, curl_lock_data data, curl_lock_access, void*) {
    shareLocks[data].lock();
}

void unlockShare(CURL*, curl_lock_data data, void*) {
    shareLocks[data].unlock();
}

CURLSH* sharedConnections() {
    static CURLSH* const share = [] {
        CURLSH* made = curl_share_init();
        if (made == nullptr) {
            return made;
        }
        if (curl_share_setopt(made, CURLSHOPT_LOCKFUNC, &lockShare) != CURLSHE_OK ||
            curl_share_setopt(made, CURLSHOPT_UNLOCKFUNC, &unlockShare) != CURLSHE_OK ||
            curl_share_setopt(made, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT) != CURLSHE_OK ||
            curl_share_setopt(made, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS) != CURLSHE_OK) {
            curl_share_cleanup(made);
            return static_cast<CURLSH*>(nullptr);
        }
        return made;
    }();
    return share;
}

std::string escapeWith(CURL* handle, const std::string& text) {
    if (text.empty()) {
        return std::string();
    }
    char* escaped = curl_easy_escape(handle, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) {
        return std::string();
    }
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

std::string unescapeWith(CURL* handle, const char* data, size_t size) {
    if (size == 0) {
        return std::string();
    }
    int length = 0;
    char* decoded = curl_easy_unescape(handle, data, static_cast<int>(size), &length);
    if (decoded == nullptr) {
        return std::string();
    }
    std::string result(decoded, static_cast<size_t>(length));
    curl_free(decoded);
    return result;
}

// The body of one asynchronous send on a pool worker: will-send, the transfer, then exactly
// one of finish, error or cancelled (none after a silent cancel).
void runAsyncCopy(std::unique_ptr<RequestWorkerThreadParam> param) {
    Request& request = *param->request;
    request.setWorkerThreadId(std::this_thread::get_id());
    deliverWorkerResult(*param, DelegateMainThreadCall::kWillSend, nullptr);

    Response response;
    const bool sent = request.send(response, param->unescape);

    if (request.isCancelled()) {
        if (!request.isSilentlyCancelled()) {
            deliverWorkerResult(*param, DelegateMainThreadCall::kCancelled, nullptr);
        }
    } else {
        deliverWorkerResult(*param, sent ? DelegateMainThreadCall::kFinish : DelegateMainThreadCall::kError,
                            &response);
    }
    // Only after the last result is queued: whoever reads this count and then the queue never finds
    // both empty while a result is still on its way.
    InFlightRequests::finished();
    // The parameter block and the worker's hold on the copy go here; a queued call keeps the copy
    // alive until it has been replayed. The worker then takes the next waiting send.
}

// Any non-zero answer aborts the running transfer.
int abortWhenCancelled(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const Request*>(self)->isCancelled() ? 1 : 0;
}

}  // namespace

void Request::HandleDeleter::operator()(CURL* handle) const {
    curl_easy_cleanup(handle);
}

void Request::HeaderListDeleter::operator()(curl_slist* list) const {
    curl_slist_free_all(list);
}

Request::Request() : errorBuffer_(new char[CURL_ERROR_SIZE]()) {
    ensureGlobalInit();
    handle_.reset(curl_easy_init());
}

Request::Request(const Request& other) : Request() {
    copyConfigurationFrom(other);
}

Request& Request::operator=(const Request& other) {
    if (this != &other) {
        copyConfigurationFrom(other);
    }
    return *this;
}

Request::~Request() = default;

void Request::copyConfigurationFrom(const Request& other) {
    headerLines_ = other.headerLines_;
    cancelled_ = other.cancelled_.load();
    silentCancel_ = other.silentCancel_.load();
    body_ = other.body_;
    url_ = other.url_;
    userData_ = other.userData_;
    timeoutSeconds_ = other.timeoutSeconds_;
    method_ = other.method_;
    hasCredentials_ = other.hasCredentials_;
    user_ = other.user_;
    password_ = other.password_;
    stallTimeout_ = other.stallTimeout_;
    totalTimeout_ = other.totalTimeout_;
    receivedBody_.clear();
    receivedHeaders_.clear();
    errorBuffer_[0] = '\0';
    // The handle is configured afresh rather than duplicated: a duplicated handle would keep
    // pointing at the other request's header list, buffers and callback data.
    configured_ = other.configured_ && applyOptions();
}

bool Request::init(const std::string& url, const std::vector<std::string>& headers, long timeoutSeconds,
                   int method) {
    return init(url, headers, timeoutSeconds, method, std::string(), false);
}

bool Request::init(const std::string& url, const std::vector<std::string>& headers, long timeoutSeconds,
                   int method, const std::string& body, bool escapeBody) {
    if (url.empty() || !handle_) {
        return false;
    }
    configured_ = false;
    receivedBody_.clear();
    receivedHeaders_.clear();
    url_ = url;
    headerLines_ = headers;
    timeoutSeconds_ = timeoutSeconds;
    method_ = method;
    body_.clear();
    const bool takesBody = method == kMethodPost || method == kMethodPut;
    if (takesBody && !body.empty()) {
        body_ = escapeBody ? escapeWith(handle_.get(), body) : body;
    }
    configured_ = applyOptions();
    return configured_;
}

bool Request::applyOptions() {
    CURL* h = handle_.get();
    if (h == nullptr) {
        return false;
    }
    curl_easy_reset(h);
    headerList_.reset();
    auto ok = [](CURLcode code) { return code == CURLE_OK; };

    if (!ok(curl_easy_setopt(h, CURLOPT_URL, url_.c_str())) ||
        !ok(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_.get())) ||
        !ok(curl_easy_setopt(h, CURLOPT_HTTPAUTH, CURLAUTH_ANY)) ||
        !ok(curl_easy_setopt(h, CURLOPT_USERAGENT, userAgent())) ||
        !ok(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, timeoutSeconds_)) ||
        !ok(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L)) ||
        !ok(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L)) ||
        !ok(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L)) ||
        !ok(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols)) ||
        !ok(curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols))) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(caBundleMutex());
        if (!caBundlePath().empty() && !ok(curl_easy_setopt(h, CURLOPT_CAINFO, caBundlePath().c_str()))) {
            return false;
        }
    }
    const long stall = capped(stallTimeout_);
    if (stall > 0 && (!ok(curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L)) ||
                      !ok(curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, stall)))) {
        return false;
    }
    const long total = capped(totalTimeout_);
    if (total > 0 && !ok(curl_easy_setopt(h, CURLOPT_TIMEOUT, total))) {
        return false;
    }
    for (const std::string& line : headerLines_) {
        curl_slist* extended = curl_slist_append(headerList_.get(), line.c_str());
        if (extended == nullptr) {
            return false;
        }
        headerList_.release();
        headerList_.reset(extended);
    }
    if (headerList_ && !ok(curl_easy_setopt(h, CURLOPT_HTTPHEADER, headerList_.get()))) {
        return false;
    }
    if (!ok(curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L)) ||
        !ok(curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &abortWhenCancelled)) ||
        !ok(curl_easy_setopt(h, CURLOPT_XFERINFODATA, this)) ||
        !ok(curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Request::onBodyData)) ||
        !ok(curl_easy_setopt(h, CURLOPT_WRITEDATA, this)) ||
        !ok(curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Request::onHeaderData)) ||
        !ok(curl_easy_setopt(h, CURLOPT_HEADERDATA, this))) {
        return false;
    }
    if (hasCredentials_ && (!ok(curl_easy_setopt(h, CURLOPT_USERNAME, user_.c_str())) ||
                            !ok(curl_easy_setopt(h, CURLOPT_PASSWORD, password_.c_str())))) {
        return false;
    }

    switch (method_) {
        case kMethodGet:
            return ok(curl_easy_setopt(h, CURLOPT_HTTPGET, 1L));
        case kMethodPost:
            if (!ok(curl_easy_setopt(h, CURLOPT_POST, 1L))) {
                return false;
            }
            // Always install post data, even when empty: a POST without it would read its body
            // from the process's standard input.
            break;
        case kMethodPut:
            if (!ok(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT"))) {
                return false;
            }
            if (body_.empty()) {
                return true;
            }
            break;
        case kMethodDelete:
            return ok(curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE")) &&
                   ok(curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L));
        default:
            return true;
    }
    return ok(curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()))) &&
           ok(curl_easy_setopt(h, CURLOPT_POSTFIELDS, body_.data()));
}

bool Request::send(Response& response, bool unescape) {
    response.request = this;
    response.url = url_;
    response.userData = userData_;
    response.status = -1;
    response.body.clear();
    response.headers.clear();
    if (!configured_ || cancelled_) {
        return false;
    }
    receivedBody_.clear();
    receivedHeaders_.clear();
    errorBuffer_[0] = '\0';
    if (curl_easy_perform(handle_.get()) != CURLE_OK) {
        return false;
    }
    long status = -1;
    if (curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) {
        return false;
    }
    response.status = status;
    response.body = getResponseData(unescape);
    response.headers = receivedHeaders_;
    return status == 200;
}

void Request::joinSharedConnections() {
    // libcurl sends a request again, on a fresh connection, when a reused one turns out closed
    // before any answer. The server may have acted on the first one already, so only a GET rides
    // on connections other transfers left open; every other method, and every synchronous send,
    // keeps the connections of its own handle as it always did. Without the shared cache a
    // transfer still works on its own connections.
    const bool idempotent = method_ == kMethodGet || method_ == kMethodDefault;
    CURLSH* share = sharedConnections();
    if (idempotent && share != nullptr && handle_) {
        curl_easy_setopt(handle_.get(), CURLOPT_SHARE, share);
        // The cache closes its oldest idle connection beyond this many; the default (5) is below
        // the pool's concurrency and would close most connections as the workers return them.
        curl_easy_setopt(handle_.get(), CURLOPT_MAXCONNECTS,
                         static_cast<long>(2 * RequestWorkerPool::kMaxWorkers));
    }
}

bool Request::sendAsync(long tag, RequestAsyncDelegate* delegate, bool unescape) {
    auto param = std::make_unique<RequestWorkerThreadParam>();
    param->request = std::make_shared<Request>(*this);
    param->request->joinSharedConnections();
    param->tag = tag;
    param->unescape = unescape;
    if (auto* mainThreadDelegate = dynamic_cast<MainThreadRequestAsyncDelegate*>(delegate)) {
        param->link = mainThreadDelegate->link();
    } else {
        param->delegate = delegate;
    }
    // Counted before the send is queued, so that nobody sees a gap between this call and the worker.
    InFlightRequests::started();
    if (!RequestWorkerPool::sharedPool()->submit(std::move(param), &runAsyncCopy)) {
        InFlightRequests::finished();
        return false;
    }
    return true;
}

long Request::inFlightCount() {
    return InFlightRequests::count();
}

void Request::cancel(bool silent) {
    // Silent first: a worker that sees the cancel must also see that it was silent.
    if (silent) {
        silentCancel_ = true;
    }
    cancelled_ = true;
}

bool Request::isCancelled() const {
    return cancelled_;
}

bool Request::isSilentlyCancelled() const {
    return silentCancel_;
}

void Request::setUserData(const std::string& userData) {
    userData_ = userData;
}

std::string Request::getUserData() const {
    return userData_;
}

std::string Request::getURL() const {
    return url_;
}

std::vector<char> Request::getResponseData(bool unescape) const {
    if (!unescape || receivedBody_.empty()) {
        return receivedBody_;
    }
    const std::string decoded = unescapeWith(handle_.get(), receivedBody_.data(), receivedBody_.size());
    return std::vector<char>(decoded.begin(), decoded.end());
}

std::vector<char> Request::getResponseHeaderData() const {
    return receivedHeaders_;
}

std::string Request::getErrorText() const {
    return std::string(errorBuffer_.get());
}

bool Request::setCredentials(const std::string& user, const std::string& password) {
    hasCredentials_ = true;
    user_ = user;
    password_ = password;
    if (!configured_) {
        return true;
    }
    return curl_easy_setopt(handle_.get(), CURLOPT_USERNAME, user_.c_str()) == CURLE_OK &&
           curl_easy_setopt(handle_.get(), CURLOPT_PASSWORD, password_.c_str()) == CURLE_OK;
}

bool Request::setStallTimeout(long seconds) {
    if (seconds < 0) {
        return false;
    }
    stallTimeout_ = seconds;
    if (!configured_) {
        return true;
    }
    const long stall = capped(seconds);
    return curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_LIMIT, stall > 0 ? 1L : 0L) == CURLE_OK &&
           curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_TIME, stall) == CURLE_OK;
}

bool Request::setTotalTimeout(long seconds) {
    if (seconds < 0) {
        return false;
    }
    totalTimeout_ = seconds;
    return !configured_ || curl_easy_setopt(handle_.get(), CURLOPT_TIMEOUT, capped(seconds)) == CURLE_OK;
}

std::thread::id Request::getWorkerThreadId() const {
    return workerThreadId_;
}

void Request::setWorkerThreadId(std::thread::id id) {
    workerThreadId_ = id;
}

std::string Request::escapeString(const std::string& text) {
    ensureGlobalInit();
    return escapeWith(nullptr, text);
}

std::string Request::unescapeString(const std::string& text) {
    ensureGlobalInit();
    return unescapeWith(nullptr, text.data(), text.size());
}

void Request::setCABundle(const std::string& path) {
    std::lock_guard<std::mutex> lock(caBundleMutex());
    caBundlePath() = path;
}

std::string Request::getCABundle() {
    std::lock_guard<std::mutex> lock(caBundleMutex());
    return caBundlePath();
}

void Request::setTimeLimitCap(long seconds) {
    timeLimitCapSeconds = std::max(0L, seconds);
}

long Request::timeLimitCap() {
    return timeLimitCapSeconds.load();
}

size_t Request::onBodyData(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    request->receivedBody_.insert(request->receivedBody_.end(), data, data + size * count);
    return size * count;
}

size_t Request::onHeaderData(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<Request*>(self);
    request->receivedHeaders_.insert(request->receivedHeaders_.end(), data, data + size * count);
    return size * count;
}

}  // namespace httphelper
