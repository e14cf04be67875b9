#pragma once

#include <set>
#include <string>

#include "storage/AbstractTableDAO.h"
#include "storage/MessageWhitelistDTO.h"
#include "storage/MessageWhitelistTable.h"

// The phrase whitelist tree, stored as rows with their parent's id, on its own connection to the
// app database.
class MessageWhitelistDAO : public AbstractTableDAO<MessageWhitelistTable> {
public:
    static constexpr long kRootParentId = -1;

    MessageWhitelistDAO();
    explicit MessageWhitelistDAO(SQLDatabase* database);

    // Replaces the stored tree as a whole, in one transaction: on any failure it rolls back and the
    // previous tree stays, so a partial tree is never stored. An id met a second time in the tree (a
    // phrase that repeats an ancestor's or an earlier phrase's id) is skipped with its subtree.
    bool insertWhitelist(const MessageWhitelistDTO& whitelist);
    // Children come in ascending id. An entry reachable twice (a cycle in the stored rows) is
    // read once.
    bool readWhitelist(MessageWhitelistDTO& whitelist) const;
    std::string getTextFromId(long id) const;
    bool isWhitelistLoaded() const;
    bool deleteWhitelist();

private:
    bool insertEntries(const std::vector<MessageWhitelistEntryDTO>& entries, long parentId,
                       std::set<long>& written);
};
