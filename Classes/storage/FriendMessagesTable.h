/*
 * Declares the messages table with one named member per column and the same columns as a list.
 * Unlike the catalogue table, it overrides keepsUserData to answer true.
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// Messages from friends, in the user database.
class FriendMessagesTable : public SQLTable {
public:
    explicit FriendMessagesTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    bool keepsUserData() const override { return true; }

    const SQLField messageIdField;
    const SQLField subjectField;
    const SQLField messageField;
    const SQLField isKeyedField;
    const SQLField senderField;
    const SQLField sentDateField;
    const SQLField openedField;

private:
    // Copies of the columns above, in the same order.
    std::vector<SQLField> fields_;
};
