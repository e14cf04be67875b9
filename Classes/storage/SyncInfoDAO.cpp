/*
 * Maintains the synchroniser's rows, each found by sync name and holding a date and a delete flag.
 * The mark functions first turn a local id into its sync name, then look the row up through
 * setForItem() and update it. An empty set from that lookup stands for a missing row, a failed
 * read or an absent table alike, so a row that is not empty also proves that table_ can be used.
 */
#include "storage/SyncInfoDAO.h"

#include "storage/SQLCursor.h"

SyncInfoDAO::SyncInfoDAO(SQLDatabase* database) : AbstractTableDAO<SyncInfoTable>(database) {}

bool SyncInfoDAO::insertSyncItem(const SyncItem& item) {
    if (!table_) {
        return false;
    }
    SQLValueSet values;
    values[table_->syncNameField] = item.getSyncFilename();
    values[table_->syncDateField] = item.getSyncDate();
    values[table_->deleteFlagField] = 0;
    return table_->insert(true, values);
}

SQLValueSet SyncInfoDAO::setForItem(const std::string& syncName) const {
    if (!table_) {
        return SQLValueSet();
    }
    SQLValueSet where;
    where[table_->syncNameField] = syncName;
    std::vector<SQLValueSet> rows;
    if (!table_->select(true, where, rows) || rows.empty()) {
        return SQLValueSet();
    }
    return rows.front();
}

bool SyncInfoDAO::deleteSyncItem(const SyncItem& item) {
    SQLValueSet row = setForItem(item.getSyncFilename());
    return !row.isEmpty() && table_->remove(row);
}

bool SyncInfoDAO::updateSyncDate(const SyncItem& item, long date) {
    SQLValueSet row = setForItem(item.getSyncFilename());
    if (row.isEmpty()) {
        return false;
    }
    SQLValueSet keys, values;
    keys[table_->syncNameField] = item.getSyncFilename();
    values[table_->syncDateField] = date;
    return table_->update(keys, values);
}

bool SyncInfoDAO::doesItemNeedDelete(const SyncItem& item) const {
    SQLValueSet row = setForItem(item.getSyncFilename());
    // A missing row counts as not needing deletion.
    return !row.isEmpty() && row[table_->deleteFlagField].getInt() != 0;
}

bool SyncInfoDAO::markItemNeedsSync(const std::string& localId, SyncItem::Type type) {
    if (!table_) {
        return false;
    }
    std::string syncName = SyncItem::syncFilenameFromLocal(localId, type);
    if (syncName.empty()) {
        return false;
    }
    SQLValueSet row = setForItem(syncName);
    if (row.isEmpty()) {
        return insertSyncItem(SyncItem::fromLocal(localId, type, 0));
    }
    long long date = row[table_->syncDateField].getInt();
    // Reports success without writing, since a date this low already marks the item as never
    // synchronised. A date of 1700000000 passes the test and is stored as 1700000001, just enough
    // to differ from the agreed one.
    if (date < kFirstServiceDate) {
        return true;
    }
    SQLValueSet keys, values;
    keys[table_->syncNameField] = syncName;
    values[table_->syncDateField] = date + 1;
    return table_->update(keys, values);
}

bool SyncInfoDAO::markItemNeedsDelete(const std::string& localId, SyncItem::Type type) {
    std::string syncName = SyncItem::syncFilenameFromLocal(localId, type);
    SQLValueSet row = setForItem(syncName);
    if (syncName.empty() || row.isEmpty()) {
        return false;
    }
    SQLValueSet keys, values;
    keys[table_->syncNameField] = syncName;
    // The row stays, and only the flag is handed to the update; doesItemNeedDelete() reads it
    // later.
    values[table_->deleteFlagField] = 1;
    return table_->update(keys, values);
}

std::vector<SyncItem> SyncInfoDAO::allItems() const {
    std::vector<SyncItem> items;
    if (!table_) {
        return items;
    }
    // Each row becomes an item at once, so the rows are read in place.
    SQLCursor cursor(*table_, true, {}, SQLValueSet());
    // Column positions are looked up once, ahead of the loop.
    const int name = cursor.column(table_->syncNameField);
    const int date = cursor.column(table_->syncDateField);
    while (cursor.next()) {
        SyncItem item(cursor.getText(name), static_cast<long>(cursor.getInt(date)));
        // Rows that do not form a valid item are skipped without failing the whole read.
        if (item.isValid()) {
            items.push_back(item);
        }
    }
    // Leaving the loop before the cursor is done means the list is incomplete. It is emptied, so
    // callers get all valid items or none, and cannot tell a failed read from an empty table.
    if (!cursor.isDone()) {
        items.clear();
    }
    return items;
}
