/*
 * Flattens a tree of phrases into rows that carry their parent's id, and rebuilds the tree from
 * such rows. Writing walks the tree depth first inside one transaction, after emptying the table.
 * Reading groups all rows by parent and then grows the tree downwards from kRootParentId. Both
 * directions keep a set of ids already met, so that repeated ids cannot duplicate an entry or
 * cause endless recursion.
 */
#include "storage/MessageWhitelistDAO.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "storage/SQLTransaction.h"

namespace {

// A row not yet placed in the tree; its entry has no children until buildChildren fills them in on
// a copy.
struct StoredEntry {
    long id;
    MessageWhitelistEntryDTO entry;
};

using ChildrenByParent = std::map<long, std::vector<StoredEntry>>;

// Appends the children of parentId to out, each with its subtree. Rows whose chain of parents does
// not lead back to the starting id are never reached and so are left out.
void buildChildren(const ChildrenByParent& byParent, long parentId, std::set<long>& visited,
                   std::vector<MessageWhitelistEntryDTO>& out) {
    auto it = byParent.find(parentId);
    if (it == byParent.end()) {
        return;
    }
    for (const StoredEntry& stored : it->second) {
        // The id is marked before descending, so an entry met again among its own descendants is
        // skipped.
        if (!visited.insert(stored.id).second) {
            continue;
        }
        MessageWhitelistEntryDTO entry = stored.entry;
        buildChildren(byParent, stored.id, visited, entry.children);
        out.push_back(std::move(entry));
    }
}

}  // namespace

MessageWhitelistDAO::MessageWhitelistDAO()
    : AbstractTableDAO<MessageWhitelistTable>(DatabaseFiles::appDatabaseName()) {}

MessageWhitelistDAO::MessageWhitelistDAO(SQLDatabase* database)
    : AbstractTableDAO<MessageWhitelistTable>(database) {}

// Needs a non-null table_, which insertWhitelist checks. The written set is shared by the whole
// recursion, so ids are unique across the tree and not just among siblings.
bool MessageWhitelistDAO::insertEntries(const std::vector<MessageWhitelistEntryDTO>& entries, long parentId,
                                        std::set<long>& written) {
    for (const MessageWhitelistEntryDTO& entry : entries) {
        // A second row with the same id would replace the first and hang it under another parent; a
        // reader walking from the root could then loop. The first occurrence wins.
        if (entry.id == kRootParentId || !written.insert(entry.id).second) {
            // This also skips an id equal to kRootParentId (-1), whose children would otherwise be
            // stored as top-level entries.
            continue;
        }
        SQLValueSet values;
        values[table_->textIdField] = entry.id;
        values[table_->textField] = entry.text;
        values[table_->usableField] = entry.usable;
        values[table_->deletedField] = entry.deleted;
        values[table_->parentIdField] = parentId;
        if (!table_->insert(true, values) || !insertEntries(entry.children, entry.id, written)) {
            return false;
        }
    }
    return true;
}

bool MessageWhitelistDAO::insertWhitelist(const MessageWhitelistDTO& whitelist) {
    if (!table_) {
        return false;
    }
    SQLTransaction transaction(database_, "replace_whitelist");
    std::set<long> written;
    // The transaction must be active before the purge, or a later failure could not bring the old
    // tree back. Returning without commit() leaves the rollback to the transaction object.
    if (!transaction.isActive() || !table_->purge() ||
        !insertEntries(whitelist.entries, kRootParentId, written)) {
        return false;
    }
    return transaction.commit();
}

bool MessageWhitelistDAO::readWhitelist(MessageWhitelistDTO& whitelist) const {
    if (!table_) {
        return false;
    }
    std::vector<SQLValueSet> rows;
    // A failed select returns before the caller's whitelist is cleared, so its old content
    // survives.
    if (!table_->select(true, rows)) {
        return false;
    }
    ChildrenByParent byParent;
    for (SQLValueSet& row : rows) {
        StoredEntry stored;
        stored.id = static_cast<long>(row[table_->textIdField].getInt());
        stored.entry.id = stored.id;
        stored.entry.text = row[table_->textField].getText();
        stored.entry.usable = row[table_->usableField].getInt() != 0;
        stored.entry.deleted = row[table_->deletedField].getInt() != 0;
        byParent[static_cast<long>(row[table_->parentIdField].getInt())].push_back(std::move(stored));
    }
    // The rows arrive in no requested order; sorting each group here fixes the order of siblings,
    // which buildChildren keeps.
    for (auto& entry : byParent) {
        std::sort(entry.second.begin(), entry.second.end(),
                  [](const StoredEntry& a, const StoredEntry& b) { return a.id < b.id; });
    }
    std::set<long> visited;
    whitelist.entries.clear();
    buildChildren(byParent, kRootParentId, visited, whitelist.entries);
    return true;
}

std::string MessageWhitelistDAO::getTextFromId(long id) const {
    if (!table_) {
        return std::string();
    }
    SQLValueSet where;
    where[table_->textIdField] = id;
    std::vector<SQLValueSet> rows;
    // Only the text column is fetched. An unknown id and a failed select both give an empty
    // string.
    if (!table_->select(true, {table_->textField}, where, rows) || rows.empty()) {
        return std::string();
    }
    return rows.front()[table_->textField].getText();
}

bool MessageWhitelistDAO::isWhitelistLoaded() const {
    return table_ && table_->count() > 0;
}

bool MessageWhitelistDAO::deleteWhitelist() {
    return table_ && table_->purge();
}
