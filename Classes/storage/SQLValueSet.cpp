#include "storage/SQLValueSet.h"

SQLValue& SQLValueSet::operator[](const SQLField& field) {
    auto it = values_.find(field.getName());
    if (it == values_.end()) {
        it = values_.emplace(field.getName(), SQLValue(field)).first;
    }
    return it->second;
}

std::vector<SQLValue> SQLValueSet::allValues() const {
    std::vector<SQLValue> all;
    all.reserve(values_.size());
    for (const auto& entry : values_) {
        all.push_back(entry.second);
    }
    return all;
}

void SQLValueSet::removeValue(const SQLField& field) {
    values_.erase(field.getName());
}

bool SQLValueSet::has(const std::string& name) const {
    return values_.count(name) != 0;
}

SQLValue SQLValueSet::value(const SQLField& field) const {
    auto it = values_.find(field.getName());
    return it != values_.end() ? it->second : SQLValue(field);
}
