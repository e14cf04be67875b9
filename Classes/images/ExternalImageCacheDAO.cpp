/*
 * Stores picture bytes with their address and date in an SQLite table and gives them back while
 * they are fresh. Reads go through getBytesFromCache, which drops expired rows, and getFromCache
 * adds decoding on top. Writes first compare the database size with the limit and empty the whole
 * cache when it is reached. DAOs built without a database share one, guarded by a mutex while it
 * is looked up or opened.
 */
#include "images/ExternalImageCacheDAO.h"

#include <ctime>
#include <limits>
#include <mutex>

#include <sqlite3.h>

#include "images/RemoteImageDecoder.h"
#include "storage/Constants.h"
#include "storage/DatabaseFiles.h"
#include "storage/SQLBlob.h"

namespace {

std::mutex sharedMutex;
std::shared_ptr<SQLDatabase> sharedDatabase;

std::shared_ptr<SQLDatabase> cacheDatabase() {
    const std::string path = DatabaseFiles::pathFor(Constants::kImageCacheDBFilename);
    std::lock_guard<std::mutex> lock(sharedMutex);
    // The path is compared at each request, so a changed writable directory leads to a new
    // database instead of the one opened earlier.
    if (!sharedDatabase || sharedDatabase->getFilename() != path) {
        sharedDatabase = std::make_shared<SQLDatabase>(path);
        sharedDatabase->open();
    }
    return sharedDatabase;
}

// Holds the process-wide database while the base class is built on it.
thread_local std::shared_ptr<SQLDatabase> constructing;

// The base class is built before the members, so ownDatabase_ cannot yet hold the database whose
// raw pointer the base needs. The thread-local reference bridges that gap, and being per thread it
// is not overwritten by a DAO under construction elsewhere.
SQLDatabase* holdCacheDatabase() {
    constructing = cacheDatabase();
    return constructing.get();
}

}  // namespace

ExternalImageCacheDAO::ExternalImageCacheDAO()
    : AbstractTableDAO<ExternalImageCacheTable>(holdCacheDatabase()) {
    // Moving empties the thread-local, which would otherwise keep the database alive for as long
    // as the thread runs.
    ownDatabase_ = std::move(constructing);
}

ExternalImageCacheDAO::ExternalImageCacheDAO(SQLDatabase* database)
    : AbstractTableDAO<ExternalImageCacheTable>(database) {}

void ExternalImageCacheDAO::setClock(Clock clock) {
    clock_ = std::move(clock);
}

long long ExternalImageCacheDAO::now() const {
    return clock_ ? clock_() : static_cast<long long>(std::time(nullptr));
}

long long ExternalImageCacheDAO::fileSize() const {
    if (database_ == nullptr || database_->connection() == nullptr) {
        return 0;
    }
    // Pages times page size: what the file holds once its write-ahead log is folded in, which the file's
    // own length does not show until a checkpoint.
    auto pragma = [this](const char* sql) -> long long {
        sqlite3_stmt* statement = nullptr;
        long long value = 0;
        if (sqlite3_prepare_v2(database_->connection(), sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = sqlite3_column_int64(statement, 0);
        }
        // Runs on failure too; SQLite accepts a null statement here.
        sqlite3_finalize(statement);
        return value;
    };
    const long long pages = pragma("pragma page_count");
    const long long pageSize = pragma("pragma page_size");
    // Dividing the maximum tests for overflow without causing it. For example, 256 pages of 4096
    // bytes pass and give 1048576.
    if (pages <= 0 || pageSize <= 0 || pages > std::numeric_limits<long long>::max() / pageSize) {
        return 0;
    }
    return pages * pageSize;
}

bool ExternalImageCacheDAO::getBytesFromCache(const std::string& url, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (url.empty() || !table_) {
        return false;
    }
    SQLValueSet where;
    where[table_->imageUrlField] = url;
    std::vector<SQLValueSet> rows;
    if (!table_->select(true, where, rows) || rows.empty()) {
        return false;
    }
    SQLValueSet& row = rows.front();
    const SQLValue date = row.value(table_->cacheDateField);
    const SQLValue data = row.value(table_->imageDataField);
    // A row lacking its date or data counts as a miss but is not deleted here; a later store for
    // the same address can replace it.
    if (!date.hasData() || !data.hasData()) {
        return false;
    }
    // An age equal to the limit is already expired: with a limit of 3600, an entry dated 1000 is
    // served at 4599 and deleted at 4600.
    if (now() - date.getInt() >= Constants::kImageCacheExpirationSeconds) {
        clearFromCache(url);
        return false;
    }
    const SQLBlob blob = data.getBlob();
    if (blob.getDataLength() <= 0) {
        return false;
    }
    bytes.assign(blob.getData(), blob.getData() + blob.getDataLength());
    return true;
}

eng::Ptr<eng::Bitmap> ExternalImageCacheDAO::getFromCache(const std::string& url) {
    std::vector<unsigned char> bytes;
    if (!getBytesFromCache(url, bytes)) {
        return nullptr;
    }
    eng::Ptr<eng::Bitmap> image = RemoteImageDecoder::decode(bytes.data(), bytes.size());
    if (!image) {
        // A truncated or damaged entry would fail again at every visit: forget it so that it is fetched.
        clearFromCache(url);
    }
    return image;
}

bool ExternalImageCacheDAO::storeInCache(const std::string& url, const void* bytes, size_t length) {
    // SQLBlob takes a 32-bit signed length, so anything larger is refused before the cast below
    // could change its value.
    if (url.empty() || bytes == nullptr || length == 0 || !table_ ||
        length > static_cast<size_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    // Tested before the insert and without counting the new bytes, so the file can pass the limit
    // by the last entry written. Old entries are not picked out one by one: all go together.
    if (fileSize() >= Constants::kImageCacheMaxSize) {
        clearCache();
    }
    SQLValueSet values;
    values[table_->imageUrlField] = url;
    values[table_->cacheDateField] = now();
    values[table_->imageDataField] = SQLBlob(bytes, static_cast<std::int32_t>(length));
    return table_->insert(true, values);
}

bool ExternalImageCacheDAO::clearFromCache(const std::string& url) {
    if (url.empty() || !table_) {
        return false;
    }
    SQLValueSet where;
    where[table_->imageUrlField] = url;
    return table_->remove(where);
}

bool ExternalImageCacheDAO::clearCache() {
    if (!table_ || !table_->purge()) {
        return false;
    }
    // Deleted rows leave free pages that page_count still includes. Without compacting, fileSize
    // would stay at the limit and the next store would empty the cache again.
    return database_->vacuum();
}
