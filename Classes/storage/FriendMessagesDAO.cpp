/*
 * Stores messages between friends and reads them back, newest first. Free text and phrase codes
 * share the message column, and the isKeyed column tells which of the two a row holds, so both
 * must be written together and isKeyed consulted before the text is interpreted. Codes pass
 * through codesToJson on the way in and codesFromJson on the way out. Without a table, changes
 * report false and reading gives an empty list.
 */
#include "storage/FriendMessagesDAO.h"

#include <json/json.h>

#include <limits>
#include <memory>

#include "engine/JsonReader.h"
#include "storage/SQLQueryBuilder.h"

FriendMessagesDAO::FriendMessagesDAO(SQLDatabase* database)
    : AbstractTableDAO<FriendMessagesTable>(database) {}

std::string FriendMessagesDAO::codesToJson(const std::vector<std::int16_t>& codes) {
    Json::Value array(Json::arrayValue);
    for (std::int16_t code : codes) {
        array.append(Json::Value(static_cast<int>(code)));
    }
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put the array on one line without spaces.
    builder["indentation"] = "";
    return Json::writeString(builder, array) + "\n";
}

std::vector<std::int16_t> FriendMessagesDAO::codesFromJson(const std::string& text) {
    std::vector<std::int16_t> codes;
    Json::Value root;
    if (!eng::JsonReader::parse(text, root) || !root.isArray()) {
        return codes;
    }
    for (const Json::Value& element : root) {
        // isInt comes first because asInt throws on values it cannot convert, such as arrays.
        // Elements out of range are skipped, not cut down: [12,70000,"x"] gives only 12, since
        // 70000 exceeds 32767.
        if (element.isInt() && element.asInt() >= std::numeric_limits<std::int16_t>::min() &&
            element.asInt() <= std::numeric_limits<std::int16_t>::max()) {
            codes.push_back(static_cast<std::int16_t>(element.asInt()));
        }
    }
    return codes;
}

bool FriendMessagesDAO::insertMessage(const FriendMessageDTO& message) {
    if (!table_) {
        return false;
    }
    SQLValueSet values;
    values[table_->messageIdField] = message.id;
    values[table_->subjectField] = message.subject;
    values[table_->sentDateField] = message.sentDate;
    values[table_->senderField] = message.sender;
    values[table_->openedField] = message.opened;
    // Codes take precedence: when a message has both codes and free text, only the codes are
    // stored.
    bool keyed = !message.codes.empty();
    values[table_->messageField] = keyed ? codesToJson(message.codes) : message.message;
    values[table_->isKeyedField] = keyed;
    return table_->insert(true, values);
}

bool FriendMessagesDAO::markMessageRead(long id) {
    if (!table_) {
        return false;
    }
    // keys picks the row by message id and values holds the one column to change, so the rest of
    // the message stays as stored.
    SQLValueSet keys, values;
    keys[table_->messageIdField] = id;
    values[table_->openedField] = 1;
    return table_->update(keys, values);
}

bool FriendMessagesDAO::deleteMessage(const FriendMessageDTO& message) {
    return table_ && table_->remove(SQLValue(table_->messageIdField, &message.id));
}

bool FriendMessagesDAO::deleteAllMessages() {
    return table_ && table_->purge();
}

std::vector<FriendMessageDTO> FriendMessagesDAO::allMessages() const {
    std::vector<FriendMessageDTO> messages;
    if (!table_) {
        return messages;
    }
    // Columns named in declaration order, since rows are read by position.
    SQLQueryBuilder query;
    query.selectFields(true, table_->fields()).from(table_->getName()).orderBy(false, "sentDate", nullptr);
    std::vector<SQLValueSet> rows;
    if (!table_->execute(query.build(), rows)) {
        // A failed query gives the same empty list as a table without messages.
        return messages;
    }
    for (SQLValueSet& row : rows) {
        FriendMessageDTO message;
        message.id = static_cast<long>(row[table_->messageIdField].getInt());
        message.subject = row[table_->subjectField].getText();
        message.sentDate = static_cast<long>(row[table_->sentDateField].getInt());
        message.sender = row[table_->senderField].getText();
        message.opened = row[table_->openedField].getInt() != 0;
        // Only one of codes and message is filled. A keyed row whose text does not parse yields no
        // codes and an empty message, so it then looks like a plain one.
        if (row[table_->isKeyedField].getInt() != 0) {
            message.codes = codesFromJson(row[table_->messageField].getText());
        } else {
            message.message = row[table_->messageField].getText();
        }
        messages.push_back(message);
    }
    return messages;
}
