#pragma once

#include <string>
#include <vector>

#include "storage/SQLField.h"
#include "storage/SQLValue.h"

// Values gathered by column name. All SQL that lists columns from a set lists them in ascending
// byte order of the names, which is the order the values are kept in: one contiguous array, so a
// set of a few columns costs one allocation.
class SQLValueSet {
public:
    SQLValueSet() = default;
    // A set holding `values` as they are; they must be in ascending byte order of their names, each
    // name once (a selected row built from a sorted layout).
    static SQLValueSet fromSortedValues(std::vector<SQLValue> values);

    // The value stored under the field's name; an empty value of that field is inserted first
    // when there is none.
    SQLValue& operator[](const SQLField& field);

    // Copies of all values in ascending byte order of their column names.
    std::vector<SQLValue> allValues() const;
    // The values in ascending byte order of their column names, without copying.
    const std::vector<SQLValue>& sortedValues() const { return values_; }
    void removeValue(const SQLField& field);
    bool isEmpty() const { return values_.empty(); }
    size_t size() const { return values_.size(); }

    bool has(const std::string& name) const;
    // The stored value, or an empty value of `field` when there is none.
    SQLValue value(const SQLField& field) const;

private:
    // First value whose name is not below `name`.
    std::vector<SQLValue>::const_iterator lowerBound(const std::string& name) const;
    std::vector<SQLValue>::iterator lowerBound(const SQLField& field);
    std::vector<SQLValue>::const_iterator lowerBound(const SQLField& field) const;

    std::vector<SQLValue> values_;
};
