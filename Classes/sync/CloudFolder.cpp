/*
 * Lists, uploads, downloads and deletes files in one cloud folder over HTTP. Each operation checks
 * its inputs, sets up a request on its own stack and passes it to run(), which sends it and
 * accepts only status 200; JSON answers then go through the parse methods. The Control object,
 * guarded by its mutex, holds the cancelled flag and a pointer to the request in progress, so that
 * cancel() can stop a transfer from another thread.
 */
#include "sync/CloudFolder.h"

#include <json/json.h>

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "net/Request.h"
#include "service/JsonAccess.h"

namespace {

constexpr const char* kOctetStream = "Content-Type:application/octet-stream";

bool parseJson(const std::vector<char>& body, Json::Value& value) {
    return !body.empty() && JsonAccess::parse(std::string(body.begin(), body.end()), value);
}

// A non-negative whole number that fits a long, given as a JSON number or as decimal text.
bool readDate(const Json::Value& value, long& date) {
    if (value.isString()) {
        const std::string text = value.asString();
        // The digits-only test keeps out signs and spaces that strtoll would accept. The largest
        // long long, 9223372036854775807, has 19 digits, so longer text is refused unread.
        if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos) {
            return false;
        }
        // Nineteen digits can still be past what a long holds: such a date fails its item.
        errno = 0;
        char* end = nullptr;
        const long long parsed = std::strtoll(text.c_str(), &end, 10);
        // 9223372036854775808 has 19 digits but sets ERANGE. The second test counts where long has
        // 32 bits: 3000000000 parses, yet does not fit.
        if (errno == ERANGE || parsed > std::numeric_limits<long>::max()) {
            return false;
        }
        date = static_cast<long>(parsed);
        return true;
    }
    // Negative and fractional numbers fail isUInt64.
    if (value.isUInt64() && value.asUInt64() <= static_cast<Json::UInt64>(std::numeric_limits<long>::max())) {
        date = static_cast<long>(value.asUInt64());
        return true;
    }
    return false;
}

}  // namespace

CloudFolder::CloudFolder(const std::string& applicationName, const std::string& baseURL,
                         const std::string& cloudKey)
    : applicationName_(applicationName),
      baseURL_(baseURL),
      cloudKey_(cloudKey),
      control_(std::make_shared<Control>()) {
    // folderURL() adds its own slash, so trailing ones are removed. A base made only of slashes
    // ends up empty, which the operations refuse.
    while (!baseURL_.empty() && baseURL_.back() == '/') {
        baseURL_.pop_back();
    }
}

// The copy takes the settings but gets its own Control, so cancelling one folder leaves the other
// running, and a copy of a cancelled folder starts out not cancelled.
CloudFolder::CloudFolder(const CloudFolder& other)
    : applicationName_(other.applicationName_),
      baseURL_(other.baseURL_),
      cloudKey_(other.cloudKey_),
      timeout_(other.timeout_),
      headers_(other.headers_),
      control_(std::make_shared<Control>()) {}

void CloudFolder::changeCloudKey(const std::string& key) {
    cloudKey_ = key;
}

void CloudFolder::setRequestTimeout(long seconds) {
    timeout_ = seconds;
}

void CloudFolder::setRequestHeaders(const std::vector<std::string>& headers) {
    headers_ = headers;
}

std::string CloudFolder::folderURL() const {
    // The key comes from the service; encoding it keeps it one path segment whatever it holds.
    return baseURL_ + "/" + applicationName_ + "/" + httphelper::Request::escapeString(cloudKey_);
}

std::string CloudFolder::fileURL(const std::string& name) const {
    return folderURL() + "/" + httphelper::Request::escapeString(name);
}

std::vector<std::string> CloudFolder::headersWithContentType() const {
    std::vector<std::string> headers = headers_;
    headers.emplace_back(kOctetStream);
    return headers;
}

bool CloudFolder::run(httphelper::Request& request, std::vector<char>& body, long& status, bool unescape) {
    {
        // The flag is tested and the request published under one lock, so a cancel() either is
        // seen here or finds the request to stop.
        std::lock_guard<std::mutex> lock(control_->mutex);
        if (control_->cancelled) {
            return false;
        }
        control_->current = &request;
    }
    // A peer that stops sending fails the transfer after the same time-out.
    request.setStallTimeout(timeout_);
    httphelper::Response response;
    // Sent without holding the lock; otherwise cancel() would wait until the transfer had ended.
    const bool ok = request.send(response, unescape);
    {
        // The pointer is cleared before the caller's request goes out of scope. A cancel that
        // arrived during the transfer discards even a complete answer.
        std::lock_guard<std::mutex> lock(control_->mutex);
        control_->current = nullptr;
        if (control_->cancelled) {
            return false;
        }
    }
    status = response.status;
    // Other success codes such as 204 count as failure as well, and body is then left untouched.
    if (!ok || status != 200) {
        return false;
    }
    body = std::move(response.body);
    return true;
}

bool CloudFolder::getFolderContents(std::vector<FileInfo>& files, std::vector<std::string>* unreadable) {
    files.clear();
    if (unreadable != nullptr) {
        unreadable->clear();
    }
    if (baseURL_.empty() || cloudKey_.empty()) {
        return false;
    }
    httphelper::Request request;
    if (!request.init(folderURL(), headers_, timeout_, httphelper::Request::kMethodGet)) {
        return false;
    }
    std::vector<char> body;
    long status = -1;
    return run(request, body, status, false) && parseListing(body, files, unreadable);
}

bool CloudFolder::parseListing(const std::vector<char>& body, std::vector<FileInfo>& files,
                               std::vector<std::string>* unreadable) {
    files.clear();
    if (unreadable != nullptr) {
        unreadable->clear();
    }
    Json::Value listing;
    if (!parseJson(body, listing) || !listing.isArray()) {
        return false;
    }
    for (const Json::Value& entry : listing) {
        // An entry without a usable name cannot be reported, so it is skipped silently.
        if (!entry.isArray() || entry.empty() || !entry[0].isString() || entry[0].asString().empty()) {
            continue;
        }
        FileInfo info;
        info.name = entry[0].asString();
        // ["usernote_7", "1500"] becomes a file with date 1500. ["usernote_7"] or ["usernote_7",
        // -1] has a name but no valid date, so the name goes to unreadable and callers can tell it
        // from an absent file.
        if (entry.size() == 2 && readDate(entry[1], info.lastUpdate)) {
            files.push_back(std::move(info));
        } else if (unreadable != nullptr) {
            unreadable->push_back(std::move(info.name));
        }
    }
    // An empty array is a successful listing of an empty folder, unlike false, which means that
    // the listing could not be read.
    return true;
}

bool CloudFolder::parseStoredFile(const std::vector<char>& body, FileInfo& info) {
    Json::Value answer;
    if (!parseJson(body, answer) || !answer.isObject()) {
        return false;
    }
    // Filled separately so that info changes only when both name and date are valid.
    FileInfo stored;
    if (!answer["name"].isString() || !readDate(answer["last_update"], stored.lastUpdate)) {
        return false;
    }
    stored.name = answer["name"].asString();
    info = stored;
    return true;
}

bool CloudFolder::addFile(const std::string& name, const std::vector<char>& bytes, bool escape,
                          FileInfo& info) {
    if (baseURL_.empty() || cloudKey_.empty() || name.empty()) {
        return false;
    }
    httphelper::Request request;
    if (!request.init(fileURL(name), headersWithContentType(), timeout_, httphelper::Request::kMethodPut,
                      std::string(bytes.begin(), bytes.end()), escape)) {
        return false;
    }
    std::vector<char> body;
    long status = -1;
    // Success needs a readable confirmation as well as status 200, and info comes from the
    // service's answer.
    return run(request, body, status, false) && parseStoredFile(body, info);
}

// An empty result may be an empty file or a failure; the overload returning bool tells them apart.
std::vector<char> CloudFolder::getFile(const std::string& name, bool unescape) {
    std::vector<char> bytes;
    getFile(name, unescape, bytes);
    return bytes;
}

bool CloudFolder::getFile(const std::string& name, bool unescape, std::vector<char>& bytes) {
    bytes.clear();
    if (baseURL_.empty() || cloudKey_.empty() || name.empty()) {
        return false;
    }
    httphelper::Request request;
    if (!request.init(fileURL(name), headersWithContentType(), timeout_, httphelper::Request::kMethodGet)) {
        return false;
    }
    long status = -1;
    return run(request, bytes, status, unescape);
}

bool CloudFolder::deleteFile(const std::string& name) {
    if (baseURL_.empty() || cloudKey_.empty() || name.empty()) {
        return false;
    }
    httphelper::Request request;
    if (!request.init(fileURL(name), headers_, timeout_, httphelper::Request::kMethodDelete)) {
        return false;
    }
    std::vector<char> body;
    long status = -1;
    return run(request, body, status, false);
}

// No method here clears the flag again, so this folder refuses every later request; a copy can be
// used to go on.
void CloudFolder::cancel() {
    std::lock_guard<std::mutex> lock(control_->mutex);
    control_->cancelled = true;
    if (control_->current != nullptr) {
        // Called under the lock, which run() needs to clear the pointer, so the request cannot be
        // destroyed meanwhile.
        control_->current->cancel(true);
    }
}

bool CloudFolder::isCancelled() const {
    std::lock_guard<std::mutex> lock(control_->mutex);
    return control_->cancelled;
}
