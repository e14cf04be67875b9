#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/UserComicDTO.h"
#include "storage/UserComicsTable.h"

namespace eng {
class Bitmap;
}

// The user's own comics, at most Constants::kUserComicsMaxSize of them. The limit refuses a new
// comic; an edit of a stored one always goes through.
class UserComicsDAO : public AbstractTableDAO<UserComicsTable> {
public:
    static constexpr int kPreviewJpegQuality = 70;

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
    // Stores the image as a JPEG of quality 70 (alpha dropped); false for no image or no such comic.
    bool saveComicPreviewImage(long created, const eng::Bitmap* image);
    // The stored preview decoded, autoreleased; null when missing or undecodable.
    eng::Bitmap* getComicPreviewImage(long created) const;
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
