#pragma once

#include <cstdint>
#include <string>

// Declared type of a column; the codes are stable.
enum SQLFieldType : int {
    kSQLFieldTypeNone = 0,
    kSQLFieldTypeText = 1,
    kSQLFieldTypeInteger = 2,
    kSQLFieldTypeReal = 3,
    kSQLFieldTypeBlob = 4,
};

// One column declaration of a table. A field is a handle to a declaration kept for the life of the
// process (a program declares a fixed set of columns), so copying a field copies one pointer, and
// two fields of the same name share the same name string.
class SQLField {
public:
    SQLField();
    SQLField(const std::string& name, SQLFieldType type, bool primaryKey, bool autoIncrement);
    SQLField(const std::string& name, SQLFieldType type, bool notNull);

    const std::string& getName() const { return *declaration_->name; }
    const char* getNameChar() const { return declaration_->name->c_str(); }
    SQLFieldType getType() const { return declaration_->type; }
    bool isPrimaryKey() const { return declaration_->primaryKey; }
    bool hasAutoIncrement() const { return declaration_->autoIncrement; }
    bool hasNotNull() const { return declaration_->notNull; }

    // Whether the two names are equal: one pointer comparison.
    bool hasSameName(const SQLField& other) const { return declaration_->name == other.declaration_->name; }
    // Whether this field's name comes before the other's in byte order; most names differ in
    // their first eight bytes, which decide without comparing the strings.
    bool nameBelow(const SQLField& other) const {
        const Declaration* a = declaration_;
        const Declaration* b = other.declaration_;
        if (a->namePrefix != b->namePrefix) {
            return a->namePrefix < b->namePrefix;
        }
        return a->name != b->name && *a->name < *b->name;
    }

    // The type word used in DDL: "integer", "real", "blob", otherwise "text".
    std::string sqlType() const;
    // Type word followed by the constraint words, as written after the column name in DDL.
    std::string columnDefinition() const;

    struct Declaration {
        const std::string* name;
        // The name's first eight bytes as a big-endian number, zero-padded: comparing two of them
        // orders the names as their bytes do, unless they are equal.
        std::uint64_t namePrefix;
        SQLFieldType type;
        bool primaryKey;
        bool autoIncrement;
        bool notNull;
    };

private:
    static const Declaration* declare(const std::string& name, SQLFieldType type, bool primaryKey,
                                      bool autoIncrement, bool notNull);

    const Declaration* declaration_;
};
