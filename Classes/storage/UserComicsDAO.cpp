/*
 * Stores, reads and deletes comics as rows keyed by their created value. Writes of the document go
 * through write(), while the preview is updated separately on a row that must already exist. The
 * image methods only convert between a bitmap and JPEG bytes and leave storage to the byte
 * methods. Public methods check table_ before using it and report a missing table as false or an
 * empty result. The private helpers rely on that check having been made.
 */
#include "storage/UserComicsDAO.h"

#include "engine/render/Bitmap.h"

#include <algorithm>

#include "storage/Constants.h"

UserComicsDAO::UserComicsDAO(SQLDatabase* database) : AbstractTableDAO<UserComicsTable>(database) {}

UserComicsDAO::UserComicsDAO(const std::string& username)
    : AbstractTableDAO<UserComicsTable>(DatabaseFiles::userDatabaseName(username)) {}

// Needs a non-null table_. Only the key column is selected, so the document and preview are not
// loaded; a failed query also reads as "not there".
bool UserComicsDAO::exists(long created) const {
    SQLValueSet where;
    where[table_->createdField] = created;
    std::vector<SQLValueSet> rows;
    return table_->select(true, {table_->createdField}, where, rows) && !rows.empty();
}

bool UserComicsDAO::write(bool replace, const UserComicDTO& comic) {
    SQLValueSet values;
    values[table_->createdField] = comic.created;
    values[table_->editedField] = comic.edited;
    values[table_->dataField] = comic.data;
    // The preview is not among the values, so a replaced row loses it; callers save the preview
    // again after an edit.
    return table_->insert(replace, values);
}

bool UserComicsDAO::insertComic(const UserComicDTO& comic) {
    if (!table_) {
        return false;
    }
    long long count = table_->count();
    // A negative count means the count failed and refuses the insert too. With a limit of N, a
    // count of N - 1 still lets one comic in and a count of N does not.
    if (count < 0 || count >= Constants::kUserComicsMaxSize) {
        return false;
    }
    return write(false, comic);
}

bool UserComicsDAO::updateComic(const UserComicDTO& comic) {
    if (!table_) {
        return false;
    }
    // The limit matters only when the write would add a row, so a full table still accepts edits.
    if (!exists(comic.created)) {
        long long count = table_->count();
        if (count < 0 || count >= Constants::kUserComicsMaxSize) {
            return false;
        }
    }
    return write(true, comic);
}

bool UserComicsDAO::saveComicPreviewJpeg(long created, const std::vector<unsigned char>& jpeg) {
    // An SQL update that matches no row is not an error, so the row is looked for first to report
    // a missing comic as false.
    if (!table_ || !exists(created)) {
        return false;
    }
    SQLValueSet keys, values;
    keys[table_->createdField] = created;
    values[table_->previewField] = SQLBlob(jpeg.data(), static_cast<std::int32_t>(jpeg.size()));
    return table_->update(keys, values);
}

std::vector<unsigned char> UserComicsDAO::getComicPreviewJpeg(long created) const {
    if (!table_) {
        return {};
    }
    SQLValueSet where;
    where[table_->createdField] = created;
    std::vector<SQLValueSet> rows;
    if (!table_->select(true, {table_->previewField}, where, rows) || rows.empty()) {
        return {};
    }
    return rows.front()[table_->previewField].getBlob().toVector();
}

bool UserComicsDAO::saveComicPreviewImage(long created, const eng::Bitmap* image) {
    if (!image) {
        return false;
    }
    std::vector<unsigned char> jpeg = image->encodeJpeg(kPreviewJpegQuality);
    // A failed encoding gives no bytes and leaves the stored preview as it was.
    return !jpeg.empty() && saveComicPreviewJpeg(created, jpeg);
}

eng::Bitmap* UserComicsDAO::getComicPreviewImage(long created) const {
    std::vector<unsigned char> jpeg = getComicPreviewJpeg(created);
    return jpeg.empty() ? nullptr : eng::Bitmap::createFromBytes(jpeg.data(), jpeg.size());
}

UserComicDTO UserComicsDAO::getComic(long created) const {
    UserComicDTO comic;
    if (!table_) {
        return comic;
    }
    SQLValueSet where;
    where[table_->createdField] = created;
    std::vector<SQLValueSet> rows;
    // The preview is left out of the columns, so its blob is not read along with the document.
    if (table_->select(true, {table_->createdField, table_->editedField, table_->dataField}, where, rows) &&
        !rows.empty()) {
        comic.created = static_cast<long>(rows.front()[table_->createdField].getInt());
        comic.edited = static_cast<long>(rows.front()[table_->editedField].getInt());
        comic.data = rows.front()[table_->dataField].getText();
    }
    return comic;
}

std::vector<UserComicDTO> UserComicsDAO::allComics() const {
    std::vector<UserComicDTO> comics;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->select(true, {table_->createdField, table_->editedField, table_->dataField},
                                   SQLValueSet(), rows)) {
        return comics;
    }
    for (SQLValueSet& row : rows) {
        comics.push_back(UserComicDTO{static_cast<long>(row[table_->createdField].getInt()),
                                      static_cast<long>(row[table_->editedField].getInt()),
                                      row[table_->dataField].getText()});
    }
    // The query asks for no order, so the ascending order promised to callers is made here.
    std::sort(comics.begin(), comics.end(),
              [](const UserComicDTO& a, const UserComicDTO& b) { return a.created < b.created; });
    return comics;
}

bool UserComicsDAO::deleteComic(long created) {
    return table_ && table_->remove(SQLValue(table_->createdField, &created));
}

bool UserComicsDAO::deleteAllComics() {
    return table_ && table_->purge();
}
