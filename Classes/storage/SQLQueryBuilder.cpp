/*
 * Appends SQL clauses to the inherited text in exactly the order they are called, without checking
 * that the order makes a valid statement. Each fragment ends with a space, so the next can follow
 * directly. Values are written into the text as literals by SQLQueryCondition, while table and
 * column names go in unquoted, as given.
 */
#include "storage/SQLQueryBuilder.h"

namespace {

std::string joined(const std::vector<const char*>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += names[i];
    }
    return text;
}

}  // namespace

// With distinct set and no names this appends "select distinct * "; with "id" and "name" and
// distinct off, "select id, name ".
SQLQueryBuilder& SQLQueryBuilder::selectColumns(bool distinct, const std::vector<const char*>& names) {
    *this += "select ";
    if (distinct) {
        *this += "distinct ";
    }
    *this += names.empty() ? std::string("*") : joined(names);
    *this += " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::selectFields(bool distinct, const std::vector<SQLField>& fields) {
    std::vector<const char*> names;
    for (const SQLField& field : fields) {
        // These pointers lead into the interned names, which are never freed, so they outlast the
        // fields.
        names.push_back(field.getNameChar());
    }
    return selectColumns(distinct, names);
}

SQLQueryBuilder& SQLQueryBuilder::from(const std::string& table) {
    *this += "from " + table + " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::where(const SQLQueryCondition& condition) {
    *this += "where " + condition.asString() + " ";
    return *this;
}

// No parentheses are added, and SQL binds "and" tighter than "or": where(a), or_(b), and_(c) reads
// as a or (b and c).
SQLQueryBuilder& SQLQueryBuilder::and_(const SQLQueryCondition& condition) {
    *this += "and " + condition.asString() + " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::or_(const SQLQueryCondition& condition) {
    *this += "or " + condition.asString() + " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::orderByColumns(bool ascending, const std::vector<const char*>& names) {
    *this += "order by " + joined(names) + " " + (ascending ? "asc" : "desc") + " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::update(const std::string& table) {
    *this += "update " + table + " ";
    return *this;
}

SQLQueryBuilder& SQLQueryBuilder::set(const SQLValueSet& values) {
    std::string text = "set ";
    std::vector<SQLValue> all = values.allValues();
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        // An integer age of 5 and a text name of Ann give "set age = 5, name = 'Ann' ".
        text += all[i].field().getName() + " = " + SQLQueryCondition::renderValue(all[i]);
    }
    *this += text + " ";
    return *this;
}

// Needs from() next, to give "delete from t ".
SQLQueryBuilder& SQLQueryBuilder::delete_() {
    *this += "delete ";
    return *this;
}
