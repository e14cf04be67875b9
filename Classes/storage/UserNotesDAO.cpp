/*
 * Stores, reads and deletes notes as rows keyed by their created value. Inserts and updates both
 * end in write(), which differs only in whether an existing row may be replaced. Public methods
 * check table_ first; exists() and write() depend on that check.
 */
#include "storage/UserNotesDAO.h"

#include <algorithm>

#include "storage/Constants.h"

UserNotesDAO::UserNotesDAO(SQLDatabase* database) : AbstractTableDAO<UserNotesTable>(database) {}

UserNotesDAO::UserNotesDAO(const std::string& username)
    : AbstractTableDAO<UserNotesTable>(DatabaseFiles::userDatabaseName(username)) {}

// Needs a non-null table_. A failed query gives false, just like a missing note.
bool UserNotesDAO::exists(long created) const {
    SQLValueSet where;
    where[table_->createdField] = created;
    std::vector<SQLValueSet> rows;
    return table_->select(true, {table_->createdField}, where, rows) && !rows.empty();
}

bool UserNotesDAO::write(bool replace, const UserNoteDTO& note) {
    SQLValueSet values;
    values[table_->createdField] = note.created;
    values[table_->dataField] = note.data;
    return table_->insert(replace, values);
}

bool UserNotesDAO::insertNote(const UserNoteDTO& note) {
    if (!table_) {
        return false;
    }
    long long count = table_->count();
    // A negative count is a failed one and refuses the note, as does a count that has already
    // reached the limit.
    if (count < 0 || count >= Constants::kUserNotesMaxSize) {
        return false;
    }
    return write(false, note);
}

bool UserNotesDAO::updateNote(const UserNoteDTO& note) {
    if (!table_) {
        return false;
    }
    // Only a note that is not stored yet would grow the table, so only then is the limit applied.
    if (!exists(note.created)) {
        long long count = table_->count();
        if (count < 0 || count >= Constants::kUserNotesMaxSize) {
            return false;
        }
    }
    return write(true, note);
}

UserNoteDTO UserNotesDAO::getNote(long created) const {
    UserNoteDTO note;
    if (!table_) {
        return note;
    }
    SQLValueSet where;
    where[table_->createdField] = created;
    std::vector<SQLValueSet> rows;
    // Reads every column, as the table holds just the two that the note needs. On failure the note
    // keeps its defaults.
    if (table_->select(true, where, rows) && !rows.empty()) {
        note.created = static_cast<long>(rows.front()[table_->createdField].getInt());
        note.data = rows.front()[table_->dataField].getText();
    }
    return note;
}

std::vector<UserNoteDTO> UserNotesDAO::allNotes() const {
    std::vector<UserNoteDTO> notes;
    std::vector<SQLValueSet> rows;
    if (!table_ || !table_->select(true, rows)) {
        return notes;
    }
    for (SQLValueSet& row : rows) {
        notes.push_back(UserNoteDTO{static_cast<long>(row[table_->createdField].getInt()),
                                    row[table_->dataField].getText()});
    }
    // Rows come back in no requested order, so they are sorted here.
    std::sort(notes.begin(), notes.end(),
              [](const UserNoteDTO& a, const UserNoteDTO& b) { return a.created < b.created; });
    return notes;
}

bool UserNotesDAO::deleteNote(long created) {
    return table_ && table_->remove(SQLValue(table_->createdField, &created));
}

bool UserNotesDAO::deleteAllNotes() {
    return table_ && table_->purge();
}
