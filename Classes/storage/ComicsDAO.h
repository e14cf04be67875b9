#pragma once

#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/ComicDTO.h"
#include "storage/ComicsTable.h"
#include "storage/SQLQuery.h"

// The cache of daily comics, on its own connection to the app database.
class ComicsDAO : public AbstractTableDAO<ComicsTable> {
public:
    ComicsDAO();
    explicit ComicsDAO(SQLDatabase* database);

    SQLQuery allComicsQuery() const;
    // Newest first.
    std::vector<ComicDTO> allComics() const;
    // With the cache full, the comics of the oldest date make room first.
    bool insertComic(const ComicDTO& comic);
    bool deleteAllComics();
};
