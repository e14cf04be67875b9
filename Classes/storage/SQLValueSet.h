#pragma once

#include <map>
#include <string>
#include <vector>

#include "storage/SQLField.h"
#include "storage/SQLValue.h"

// Values gathered by column name. All SQL that lists columns from a set lists them in ascending
// byte order of the names, which is the map's order.
class SQLValueSet {
public:
    // The value stored under the field's name; an empty value of that field is inserted first
    // when there is none.
    SQLValue& operator[](const SQLField& field);

    // Copies of all values in ascending byte order of their column names.
    std::vector<SQLValue> allValues() const;
    void removeValue(const SQLField& field);
    bool isEmpty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }

    bool has(const std::string& name) const;
    // The stored value, or an empty value of `field` when there is none.
    SQLValue value(const SQLField& field) const;

private:
    std::map<std::string, SQLValue> values_;
};
