#include "storage/SQLField.h"

SQLField::SQLField(const std::string& name, SQLFieldType type, bool primaryKey, bool autoIncrement)
    : name_(name), type_(type), primaryKey_(primaryKey), autoIncrement_(autoIncrement) {}

SQLField::SQLField(const std::string& name, SQLFieldType type, bool notNull)
    : name_(name), type_(type), notNull_(notNull) {}

std::string SQLField::sqlType() const {
    switch (type_) {
        case kSQLFieldTypeInteger:
            return "integer";
        case kSQLFieldTypeReal:
            return "real";
        case kSQLFieldTypeBlob:
            return "blob";
        default:
            return "text";
    }
}

std::string SQLField::columnDefinition() const {
    std::string def = sqlType();
    if (primaryKey_) {
        def += " primary key";
    }
    if (notNull_) {
        def += " not null";
    }
    if (autoIncrement_) {
        def += " autoincrement";
    }
    return def;
}
