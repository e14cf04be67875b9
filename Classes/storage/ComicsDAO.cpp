/*
 * Keeps a bounded cache of comics in one table. A single query, ordered by date from newest to
 * oldest, serves both reading the list and finding what to drop before an insert. allComicsQuery
 * uses table_ unchecked, so its callers here test the pointer first.
 */
#include "storage/ComicsDAO.h"

#include "storage/Constants.h"
#include "storage/SQLQueryBuilder.h"

ComicsDAO::ComicsDAO() : AbstractTableDAO<ComicsTable>(DatabaseFiles::appDatabaseName()) {}

ComicsDAO::ComicsDAO(SQLDatabase* database) : AbstractTableDAO<ComicsTable>(database) {}

SQLQuery ComicsDAO::allComicsQuery() const {
    SQLQueryBuilder query;
    query.selectFields(true, table_->fields()).from(table_->getName()).orderBy(false, "date", nullptr);
    return query.build();
}

std::vector<ComicDTO> ComicsDAO::allComics() const {
    std::vector<ComicDTO> comics;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->execute(allComicsQuery(), rows)) {
        return comics;
    }
    for (SQLValueSet& row : rows) {
        comics.push_back(
            ComicDTO{row[table_->urlField].getText(), static_cast<long>(row[table_->dateField].getInt())});
    }
    return comics;
}

bool ComicsDAO::insertComic(const ComicDTO& comic) {
    if (!table_) {
        return false;
    }
    std::vector<SQLValueSet> rows;
    // The count is taken before the insert: with 99 rows stored, room is made first. back() is the
    // oldest row because the query runs newest first. If the query fails, the insert is still
    // tried; if the removal fails, it is not.
    if (table_->execute(allComicsQuery(), rows) &&
        rows.size() >= static_cast<size_t>(Constants::kComicsMaxSize)) {
        SQLValue oldest = rows.back()[table_->dateField];
        if (!table_->remove(oldest)) {
            return false;
        }
    }
    SQLValueSet values;
    values[table_->urlField] = comic.url;
    values[table_->dateField] = comic.date;
    return table_->insert(true, values);
}

bool ComicsDAO::deleteAllComics() {
    return table_ && table_->purge();
}
