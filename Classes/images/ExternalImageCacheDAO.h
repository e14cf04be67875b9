#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "images/ExternalImageCacheTable.h"
#include "storage/AbstractTableDAO.h"

// Keeps the bytes of downloaded pictures for an hour, keyed by their address. The address is only ever a
// bound SQL value, never part of a file name, so no address can reach outside the cache's database file.
//
// The default construction uses the process-wide cache database in the writable directory, opened by the
// first DAO and kept for the rest of the run (a new one is opened when the writable directory changes).
// SQLite runs serialized, so a DAO may be used from any one thread at a time.
class ExternalImageCacheDAO : public AbstractTableDAO<ExternalImageCacheTable> {
public:
    // Seconds since the epoch; replaceable so that expiry can be tested.
    using Clock = std::function<long long()>;

    ExternalImageCacheDAO();
    explicit ExternalImageCacheDAO(SQLDatabase* database);

    // The picture cached for `url`, decoded; none for an empty address, a missing, expired (deleted) or
    // broken entry (deleted too, so that the next load fetches it again).
    eng::Ptr<eng::Bitmap> getFromCache(const std::string& url);
    // The same checks without decoding: the stored bytes of a live entry; false (and `bytes` empty)
    // otherwise.
    bool getBytesFromCache(const std::string& url, std::vector<unsigned char>& bytes);
    // Empties the cache first when the database file has reached Constants::kImageCacheMaxSize bytes,
    // then writes (or replaces) the entry dated now. False for an empty address or no bytes.
    bool storeInCache(const std::string& url, const void* bytes, size_t length);
    bool clearFromCache(const std::string& url);
    // Deletes every entry and compacts the file.
    bool clearCache();

    void setClock(Clock clock);
    long long now() const;
    // Bytes of the database file; 0 when it cannot be read.
    long long fileSize() const;

private:
    Clock clock_;
};
