#pragma once

#include <string>

// Declared type of a column; the codes are stable.
enum SQLFieldType : int {
    kSQLFieldTypeNone = 0,
    kSQLFieldTypeText = 1,
    kSQLFieldTypeInteger = 2,
    kSQLFieldTypeReal = 3,
    kSQLFieldTypeBlob = 4,
};

// One column declaration of a table.
class SQLField {
public:
    SQLField() = default;
    SQLField(const std::string& name, SQLFieldType type, bool primaryKey, bool autoIncrement);
    SQLField(const std::string& name, SQLFieldType type, bool notNull);

    const std::string& getName() const { return name_; }
    const char* getNameChar() const { return name_.c_str(); }
    SQLFieldType getType() const { return type_; }
    bool isPrimaryKey() const { return primaryKey_; }
    bool hasAutoIncrement() const { return autoIncrement_; }
    bool hasNotNull() const { return notNull_; }

    // The type word used in DDL: "integer", "real", "blob", otherwise "text".
    std::string sqlType() const;
    // Type word followed by the constraint words, as written after the column name in DDL.
    std::string columnDefinition() const;

private:
    std::string name_;
    SQLFieldType type_ = kSQLFieldTypeNone;
    bool primaryKey_ = false;
    bool autoIncrement_ = false;
    bool notNull_ = false;
};
