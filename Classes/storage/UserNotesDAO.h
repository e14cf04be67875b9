#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/UserNoteDTO.h"
#include "storage/UserNotesTable.h"

// The user's notes, at most Constants::kUserNotesMaxSize of them. The limit refuses a new note;
// an edit of a stored one always goes through.
class UserNotesDAO : public AbstractTableDAO<UserNotesTable> {
public:
    explicit UserNotesDAO(SQLDatabase* database);
    explicit UserNotesDAO(const std::string& username);

    bool insertNote(const UserNoteDTO& note);
    bool updateNote(const UserNoteDTO& note);
    // created 0 and empty data when missing.
    UserNoteDTO getNote(long created) const;
    // Ascending created.
    std::vector<UserNoteDTO> allNotes() const;
    bool deleteNote(long created);
    bool deleteAllNotes();

private:
    bool exists(long created) const;
    bool write(bool replace, const UserNoteDTO& note);
};
