#pragma once

#include <string>

#include "storage/SQLValue.h"

enum SQLQueryConditionType : int {
    kSQLConditionEqual = 0,
    kSQLConditionNotEqual = 1,
    kSQLConditionGreater = 2,
    kSQLConditionLess = 3,
    kSQLConditionGreaterOrEqual = 4,
    kSQLConditionLessOrEqual = 5,
};

// A comparison of a value's column against the value itself, rendered as SQL text.
class SQLQueryCondition {
public:
    SQLQueryCondition(SQLQueryConditionType type, const SQLValue& value);

    // "column op rendering"; empty for blob or untyped values.
    std::string asString() const;

    // Integers and reals as getDataAsString, text as a quoted SQL literal, otherwise "".
    static std::string renderValue(const SQLValue& value);

private:
    SQLQueryConditionType type_;
    SQLValue value_;
};
