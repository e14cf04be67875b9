#pragma once

#include <string>
#include <vector>

#include "storage/SQLQuery.h"
#include "storage/SQLQueryCondition.h"
#include "storage/SQLValueSet.h"

// Grows a query fragment by fragment. Column lists are given as C strings ended by nullptr, e.g.
// select(true, nullptr) for "select distinct * " or orderBy(false, "date", nullptr).
class SQLQueryBuilder : public SQLQuery {
public:
    template <typename... Names>
    SQLQueryBuilder& select(bool distinct, Names... names) {
        return selectColumns(distinct, collect(names...));
    }
    SQLQueryBuilder& from(const std::string& table);
    SQLQueryBuilder& where(const SQLQueryCondition& condition);
    SQLQueryBuilder& and_(const SQLQueryCondition& condition);
    SQLQueryBuilder& or_(const SQLQueryCondition& condition);
    template <typename... Names>
    SQLQueryBuilder& orderBy(bool ascending, const char* first, Names... names) {
        std::vector<const char*> all = collect(first, names...);
        return orderByColumns(ascending, all);
    }
    SQLQueryBuilder& update(const std::string& table);
    SQLQueryBuilder& set(const SQLValueSet& values);
    SQLQueryBuilder& delete_();

    SQLQuery build() const { return SQLQuery(asString()); }

    SQLQueryBuilder& selectColumns(bool distinct, const std::vector<const char*>& names);
    // Names every field, in the given order.
    SQLQueryBuilder& selectFields(bool distinct, const std::vector<SQLField>& fields);
    SQLQueryBuilder& orderByColumns(bool ascending, const std::vector<const char*>& names);

private:
    // Takes the names up to the first null pointer; anything after it is ignored.
    template <typename... Names>
    static std::vector<const char*> collect(Names... names) {
        std::vector<const char*> all{static_cast<const char*>(names)...};
        std::vector<const char*> upToEnd;
        for (const char* name : all) {
            if (name == nullptr) {
                break;
            }
            upToEnd.push_back(name);
        }
        return upToEnd;
    }
};
