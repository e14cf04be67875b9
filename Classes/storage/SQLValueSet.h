#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "storage/SQLField.h"
#include "storage/SQLValue.h"

class SQLRowLayout;

// Values gathered by column name. All SQL that lists columns from a set lists them in ascending
// byte order of the names, which is the order the values are kept in: one contiguous array behind
// one pointer, so a set of a few columns costs one allocation. The rows of one select share larger
// blocks instead (see SQLRowLayout): a selected row costs no allocation of its own, and its block
// is freed with the last of its rows; a copy of a row has storage of its own.
class SQLValueSet {
public:
    // The values of a set in ascending byte order of their names, valid until the set changes.
    class Values {
    public:
        Values() = default;
        Values(const SQLValue* data, size_t size) : data_(data), size_(size) {}
        const SQLValue* begin() const { return data_; }
        const SQLValue* end() const { return data_ + size_; }
        const SQLValue* data() const { return data_; }
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const SQLValue& operator[](size_t i) const { return data_[i]; }

    private:
        const SQLValue* data_ = nullptr;
        size_t size_ = 0;
    };

    SQLValueSet() = default;
    SQLValueSet(const SQLValueSet& other);
    SQLValueSet(SQLValueSet&& other) noexcept : storage_(other.storage_) { other.storage_ = nullptr; }
    SQLValueSet& operator=(const SQLValueSet& other);
    SQLValueSet& operator=(SQLValueSet&& other) noexcept;
    ~SQLValueSet() { release(); }

    // A set holding `values` as they are; they must be in ascending byte order of their names, each
    // name once.
    static SQLValueSet fromSortedValues(std::vector<SQLValue> values);

    // The value stored under the field's name; an empty value of that field is inserted first
    // when there is none.
    SQLValue& operator[](const SQLField& field);

    // Copies of all values in ascending byte order of their column names.
    std::vector<SQLValue> allValues() const;
    // The values in ascending byte order of their column names, without copying.
    Values sortedValues() const { return Values(data(), size()); }
    void removeValue(const SQLField& field);
    bool isEmpty() const { return size() == 0; }
    size_t size() const { return storage_ != nullptr ? storage_->size : 0; }

    bool has(const std::string& name) const;
    // The stored value, or an empty value of `field` when there is none.
    SQLValue value(const SQLField& field) const;

private:
    friend class SQLRowLayout;
    struct Block;

    // A set's values follow this header in the same memory, either an allocation of the set's own
    // or a slot of a block shared with the other rows of one select.
    struct Storage {
        // The block whose slot this is, or null for an allocation of the set's own.
        Block* block;
        std::uint32_t size;
        std::uint32_t capacity;
        SQLValue* values() { return reinterpret_cast<SQLValue*>(this + 1); }
    };
    // Slots for the rows of one select, each of `slotBytes`; given back to the system, or kept
    // for the next select's rows, when every slot is given back.
    struct Block {
        // The size of the blocks a large result is placed in; blocks of this size are kept for reuse.
        static constexpr size_t kBytes = 16 * 1024;

        // Slots not given back yet: each row gives its own back as it goes, the layout those it
        // left unused when it is done with the block.
        std::atomic<size_t> held;
        size_t slotBytes;
        size_t bytes;
        Storage* slot(size_t i) {
            return reinterpret_cast<Storage*>(reinterpret_cast<char*>(this + 1) + i * slotBytes);
        }
        // Gives back `count` slots and lets the block go when none is left.
        void giveBack(size_t count);
        // Slots a block of kBytes holds for rows of `valuesPerSlot` values (at least 1).
        static size_t fullSlots(size_t valuesPerSlot);
        // A block of `slots` slots, all held; one of kBytes when `slots` is fullSlots.
        static Block* make(size_t slots, size_t valuesPerSlot);
    };

    explicit SQLValueSet(Storage* storage) : storage_(storage) {}
    SQLValue* data() const { return storage_ != nullptr ? storage_->values() : nullptr; }
    static Storage* allocate(size_t capacity);
    // Room for at least `capacity` values, moving the values into a new allocation of the set's own.
    void grow(size_t capacity);
    // Destroys the values and gives back their memory.
    void release();
    // Index of the first value whose name is not below the field's (or `name`).
    size_t lowerBound(const SQLField& field) const;
    size_t lowerBound(const std::string& name) const;

    Storage* storage_ = nullptr;
};
