#include "storage/SQLValueSet.h"

#include <algorithm>
#include <utility>

namespace {

// Room reserved on the first insert: the sets built by the tables name a handful of columns, so
// they are filled without growing.
constexpr size_t kInitialCapacity = 8;

bool nameBelow(const SQLValue& value, const std::string& name) {
    return value.field().getName() < name;
}

bool fieldNameBelow(const SQLValue& value, const SQLField& field) {
    return value.field().nameBelow(field);
}

}  // namespace

SQLValueSet SQLValueSet::fromSortedValues(std::vector<SQLValue> values) {
    SQLValueSet set;
    set.values_ = std::move(values);
    return set;
}

std::vector<SQLValue>::const_iterator SQLValueSet::lowerBound(const std::string& name) const {
    return std::lower_bound(values_.begin(), values_.end(), name, nameBelow);
}

std::vector<SQLValue>::iterator SQLValueSet::lowerBound(const SQLField& field) {
    return std::lower_bound(values_.begin(), values_.end(), field, fieldNameBelow);
}

std::vector<SQLValue>::const_iterator SQLValueSet::lowerBound(const SQLField& field) const {
    return std::lower_bound(values_.begin(), values_.end(), field, fieldNameBelow);
}

SQLValue& SQLValueSet::operator[](const SQLField& field) {
    if (values_.capacity() == 0) {
        values_.reserve(kInitialCapacity);
    }
    // Sets are mostly filled column by column in name order: then the value goes at the end.
    if (values_.empty() || values_.back().field().nameBelow(field)) {
        values_.emplace_back(field);
        return values_.back();
    }
    auto it = lowerBound(field);
    if (it->field().hasSameName(field)) {
        return *it;
    }
    return *values_.emplace(it, field);
}

std::vector<SQLValue> SQLValueSet::allValues() const {
    return values_;
}

void SQLValueSet::removeValue(const SQLField& field) {
    auto it = lowerBound(field);
    if (it != values_.end() && it->field().hasSameName(field)) {
        values_.erase(it);
    }
}

bool SQLValueSet::has(const std::string& name) const {
    auto it = lowerBound(name);
    return it != values_.end() && it->field().getName() == name;
}

SQLValue SQLValueSet::value(const SQLField& field) const {
    auto it = lowerBound(field);
    return (it != values_.end() && it->field().hasSameName(field)) ? *it : SQLValue(field);
}
