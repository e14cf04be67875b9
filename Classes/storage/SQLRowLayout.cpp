/*
 * Copies the current row of a stepped statement into a value set, using a column-to-slot plan made
 * once in the constructor. Call read once for each row the statement yields; it takes the next
 * free slot of the current block, builds one value per distinct name and fills them from the
 * columns. The layout keeps the current block between rows and hands back its untaken slots when
 * it moves on or is destroyed.
 */
#include "storage/SQLRowLayout.h"

#include <sqlite3.h>

#include <algorithm>
#include <new>

namespace {

bool slotBelow(const SQLField& slot, const SQLField& field) {
    return slot.nameBelow(field);
}

}  // namespace

SQLRowLayout::SQLRowLayout(const std::vector<SQLField>& fields) {
    for (const SQLField& field : fields) {
        if (field.getType() == kSQLFieldTypeNone) {
            continue;
        }
        auto it = std::lower_bound(slots_.begin(), slots_.end(), field, slotBelow);
        if (it == slots_.end() || !it->hasSameName(field)) {
            slots_.insert(it, field);
        }
    }
    // Positions are looked up in a second pass because each insertion above may shift earlier
    // ones. Fields name, id, name give slots id, name, and columns 0, 1, 2 then fill slots 1, 0,
    // 1.
    for (size_t i = 0; i < fields.size(); ++i) {
        const SQLField& field = fields[i];
        if (field.getType() == kSQLFieldTypeNone) {
            continue;
        }
        auto it = std::lower_bound(slots_.begin(), slots_.end(), field, slotBelow);
        columns_.push_back(
            Column{static_cast<int>(i), static_cast<size_t>(it - slots_.begin()), field.getType()});
    }
    fullSlots_ = SQLValueSet::Block::fullSlots(slots_.size());
}

SQLRowLayout::~SQLRowLayout() {
    if (block_ != nullptr) {
        block_->giveBack(blockSlots_ - usedSlots_);
    }
}

void SQLRowLayout::startBlock() {
    if (block_ != nullptr) {
        block_->giveBack(blockSlots_ - usedSlots_);
    }
    // Blocks grow 1, 2, 4 and so on, capped at fullSlots_.
    blockSlots_ = blockSlots_ == 0 ? 1 : std::min(blockSlots_ * 2, fullSlots_);
    block_ = SQLValueSet::Block::make(blockSlots_, slots_.size());
    usedSlots_ = 0;
}

SQLValueSet SQLRowLayout::read(sqlite3_stmt* statement) {
    if (slots_.empty()) {
        return SQLValueSet();
    }
    // Both counts start at 0, so the first row also comes through here and makes the first block.
    if (usedSlots_ == blockSlots_) {
        startBlock();
    }
    SQLValueSet::Storage* storage = new (block_->slot(usedSlots_++))
        SQLValueSet::Storage{block_, 0, static_cast<std::uint32_t>(slots_.size())};
    SQLValue* values = storage->values();
    for (size_t i = 0; i < slots_.size(); ++i) {
        new (values + i) SQLValue(slots_[i]);
    }
    // Set only after every value has been constructed, so the size never counts raw memory.
    storage->size = static_cast<std::uint32_t>(slots_.size());
    for (const Column& entry : columns_) {
        SQLValue& value = values[entry.slot];
        switch (entry.type) {
            case kSQLFieldTypeText: {
                const unsigned char* text = sqlite3_column_text(statement, entry.column);
                // Asked for after the text, because fetching the text may convert the column to
                // UTF-8 and change its byte count. A null column gives a null pointer and length
                // 0.
                int length = sqlite3_column_bytes(statement, entry.column);
                value.setText(reinterpret_cast<const char*>(text),
                              text != nullptr ? static_cast<size_t>(length) : 0);
                break;
            }
            case kSQLFieldTypeInteger:
                // SQLite reads a null column as 0 here, and as 0.0 for reals.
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
    return SQLValueSet(storage);
}
