#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/UserComicDTO.h"
#include "storage/UserComicsTable.h"

// The user's own comics, at most Constants::kUserComicsMaxSize of them. The limit refuses a new
// comic; an edit of a stored one always goes through.
class UserComicsDAO : public AbstractTableDAO<UserComicsTable> {
public:
    explicit UserComicsDAO(SQLDatabase* database);
    // On its own connection to the user's database.
    explicit UserComicsDAO(const std::string& username);

    bool insertComic(const UserComicDTO& comic);
    // Rewrites created, edited and data (the preview is cleared); creates the comic when missing.
    bool updateComic(const UserComicDTO& comic);
    // The preview as JPEG bytes; the engine-image forms encode and decode around these.
    bool saveComicPreviewJpeg(long created, const std::vector<unsigned char>& jpeg);
    // Empty when the comic or its preview is missing.
    std::vector<unsigned char> getComicPreviewJpeg(long created) const;
    // created 0, edited 0 and empty data when missing.
    UserComicDTO getComic(long created) const;
    // Ascending created.
    std::vector<UserComicDTO> allComics() const;
    bool deleteComic(long created);
    bool deleteAllComics();

private:
    bool exists(long created) const;
    bool write(bool replace, const UserComicDTO& comic);
};
