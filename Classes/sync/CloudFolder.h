#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace httphelper {
class Request;
}

// Client of one user's cloud folder on the service: a listing of files with their last-update
// times, and each file read, written and deleted by name. Transfers run on the calling thread;
// `cancel` may be called from any other thread to stop them.
class CloudFolder {
public:
    static constexpr const char* kApplicationName = "appsettings";
    static constexpr long kDefaultRequestTimeout = 30;

    struct FileInfo {
        std::string name;
        long lastUpdate = 0;
    };

    CloudFolder(const std::string& applicationName, const std::string& baseURL, const std::string& cloudKey);
    // Same folder and settings; the copy has its own cancellation.
    CloudFolder(const CloudFolder& other);
    CloudFolder& operator=(const CloudFolder&) = delete;

    void changeCloudKey(const std::string& key);
    void setRequestTimeout(long seconds);
    // Header lines sent with every following request (the signature of the next call).
    void setRequestHeaders(const std::vector<std::string>& headers);

    const std::string& getCloudKey() const { return cloudKey_; }
    std::string folderURL() const;
    std::string fileURL(const std::string& name) const;

    // False for a transport failure, a status other than 200 or a body that is not a JSON array;
    // elements that are not [name, last update] pairs are skipped. The names of skipped elements that
    // still begin with a file name go to `unreadable` (when given): those files exist, but nothing
    // more is known of them.
    bool getFolderContents(std::vector<FileInfo>& files, std::vector<std::string>* unreadable = nullptr);
    bool addFile(const std::string& name, const std::vector<char>& bytes, bool escape, FileInfo& info);
    // The file's bytes on a 200 answer, else none.
    std::vector<char> getFile(const std::string& name, bool unescape);
    // The same, telling a 200 answer with an empty body apart from a failure.
    bool getFile(const std::string& name, bool unescape, std::vector<char>& bytes);
    bool deleteFile(const std::string& name);

    // The folder's listing and the answer to an upload, as the service sends them (outside input: a
    // wrong shape fails, a bad element is skipped, nothing throws).
    static bool parseListing(const std::vector<char>& body, std::vector<FileInfo>& files,
                             std::vector<std::string>* unreadable = nullptr);
    static bool parseStoredFile(const std::vector<char>& body, FileInfo& info);

    // Stops the transfer in flight and makes every later one fail at once. Thread-safe.
    void cancel();
    bool isCancelled() const;

private:
    struct Control {
        std::mutex mutex;
        httphelper::Request* current = nullptr;
        bool cancelled = false;
    };
    // Sends `request` unless cancelled, keeping it reachable for `cancel` while it runs.
    bool run(httphelper::Request& request, std::vector<char>& body, long& status, bool unescape);
    std::vector<std::string> headersWithContentType() const;

    std::string applicationName_;
    std::string baseURL_;
    std::string cloudKey_;
    long timeout_ = kDefaultRequestTimeout;
    std::vector<std::string> headers_;
    std::shared_ptr<Control> control_;
};
