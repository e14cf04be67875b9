#include "storage/SQLRowLayout.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

SQLRowLayout::SQLRowLayout(const std::vector<SQLField>& fields) {
    for (const SQLField& field : fields) {
        if (field.getType() == kSQLFieldTypeNone) {
            continue;
        }
        auto it = std::lower_bound(slots_.begin(), slots_.end(), field,
                                   [](const SQLField& slot, const SQLField& f) { return slot.nameBelow(f); });
        if (it == slots_.end() || !it->hasSameName(field)) {
            slots_.insert(it, field);
        }
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        const SQLField& field = fields[i];
        if (field.getType() == kSQLFieldTypeNone) {
            continue;
        }
        auto it = std::lower_bound(slots_.begin(), slots_.end(), field,
                                   [](const SQLField& slot, const SQLField& f) { return slot.nameBelow(f); });
        columns_.push_back(
            Column{static_cast<int>(i), static_cast<size_t>(it - slots_.begin()), field.getType()});
    }
}

SQLValueSet SQLRowLayout::read(sqlite3_stmt* statement) const {
    std::vector<SQLValue> values;
    values.reserve(slots_.size());
    for (const SQLField& field : slots_) {
        values.emplace_back(field);
    }
    for (const Column& entry : columns_) {
        SQLValue& value = values[entry.slot];
        switch (entry.type) {
            case kSQLFieldTypeText: {
                const unsigned char* text = sqlite3_column_text(statement, entry.column);
                int length = sqlite3_column_bytes(statement, entry.column);
                value.setText(reinterpret_cast<const char*>(text),
                              text != nullptr ? static_cast<size_t>(length) : 0);
                break;
            }
            case kSQLFieldTypeInteger:
                value = static_cast<long long>(sqlite3_column_int64(statement, entry.column));
                break;
            case kSQLFieldTypeReal:
                value = sqlite3_column_double(statement, entry.column);
                break;
            case kSQLFieldTypeBlob: {
                const void* data = sqlite3_column_blob(statement, entry.column);
                int length = sqlite3_column_bytes(statement, entry.column);
                value = SQLBlob(data, length);
                break;
            }
            default:
                break;
        }
    }
    return SQLValueSet::fromSortedValues(std::move(values));
}
