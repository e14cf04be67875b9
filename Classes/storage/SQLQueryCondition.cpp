/*
 * Renders a comparison such as "age >= 5" from a value that carries its own column name and type.
 * The column type, not the content, decides how the value is written, and the query builder uses
 * the same rendering for its assignments.
 */
#include "storage/SQLQueryCondition.h"

namespace {

const char* operatorText(SQLQueryConditionType type) {
    switch (type) {
        case kSQLConditionEqual:
            return "=";
        case kSQLConditionNotEqual:
            return "<>";
        case kSQLConditionGreater:
            return ">";
        case kSQLConditionLess:
            return "<";
        case kSQLConditionGreaterOrEqual:
            return ">=";
        case kSQLConditionLessOrEqual:
            return "<=";
    }
    // Reached only by a number outside the enumeration, which is treated as equality.
    return "=";
}

}  // namespace

SQLQueryCondition::SQLQueryCondition(SQLQueryConditionType type, const SQLValue& value)
    : type_(type), value_(value) {}

std::string SQLQueryCondition::asString() const {
    SQLFieldType type = value_.field().getType();
    // Blob and untyped columns have no literal form here, so the whole comparison is left out
    // rather than ending after the operator.
    if (type != kSQLFieldTypeText && type != kSQLFieldTypeInteger && type != kSQLFieldTypeReal) {
        return std::string();
    }
    return value_.field().getName() + " " + operatorText(type_) + " " + renderValue(value_);
}

std::string SQLQueryCondition::renderValue(const SQLValue& value) {
    switch (value.field().getType()) {
        case kSQLFieldTypeInteger:
        case kSQLFieldTypeReal:
            return value.getDataAsString();
        case kSQLFieldTypeText: {
            std::string literal = "'";
            for (char c : value.getText()) {
                // SQL escapes a quote inside a literal by doubling it: it's becomes 'it''s'.
                if (c == '\'') {
                    literal += '\'';
                }
                literal += c;
            }
            literal += '\'';
            return literal;
        }
        default:
            return std::string();
    }
}
