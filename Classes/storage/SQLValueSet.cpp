/*
 * Keeps the values of a row as one sorted array behind a small header, so that a set is a single
 * pointer, null when it has no storage. That storage is either an allocation of the set's own or a
 * slot in a block shared by several rows, and release() tells the two apart by the header's block
 * pointer. Lookups are binary searches by name, so each insert and removal has to keep the order.
 * Full-size blocks whose rows are gone go to a mutex-guarded list shared by the process, from
 * which Block::make takes them again.
 */
#include "storage/SQLValueSet.h"

#include <mutex>
#include <new>
#include <utility>

namespace {

// Room made on the first insert: the sets built by the tables name a handful of columns, so
// they are filled without growing.
constexpr size_t kInitialCapacity = 8;

static_assert(alignof(SQLValue) <= alignof(std::max_align_t), "values fit an allocation's alignment");

static_assert(sizeof(SQLValueSet) == sizeof(void*), "a set is one pointer");

// Blocks of Block::kBytes whose rows are all gone, for the next large result: reusing them saves
// the page faults of memory the allocator returned to the system in between. At most
// kMaxKeptBlocks (2 MB, as much as SQLite keeps in its own page cache by default) are kept.
constexpr size_t kMaxKeptBlocks = 128;

struct KeptBlocks {
    std::mutex mutex;
    std::vector<void*> blocks;
};

KeptBlocks& keptBlocks() {
    // Never destroyed: rows may go after static destruction has begun.
    static KeptBlocks* kept = new KeptBlocks();
    return *kept;
}

// Null when none is kept; the caller then allocates. The block kept last is handed out first.
void* takeKeptBlock() {
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.blocks.empty()) {
        return nullptr;
    }
    void* block = kept.blocks.back();
    kept.blocks.pop_back();
    return block;
}

// False when enough are kept: the caller frees the block.
bool keepBlock(void* block) {
    KeptBlocks& kept = keptBlocks();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (kept.blocks.size() >= kMaxKeptBlocks) {
        return false;
    }
    // Reserved once up to the limit, so the push_back below never reallocates: the size check
    // returns before the list could outgrow it.
    if (kept.blocks.capacity() == 0) {
        kept.blocks.reserve(kMaxKeptBlocks);
    }
    kept.blocks.push_back(block);
    return true;
}

}  // namespace

// If a slot took 500 bytes and the block header 24, (16384 - 24) / 500 would give 32 slots. A row
// too wide for a block gives 0, which is raised to 1.
size_t SQLValueSet::Block::fullSlots(size_t valuesPerSlot) {
    size_t slotBytes = sizeof(Storage) + valuesPerSlot * sizeof(SQLValue);
    size_t slots = (kBytes - sizeof(Block)) / slotBytes;
    return slots > 0 ? slots : 1;
}

SQLValueSet::Block* SQLValueSet::Block::make(size_t slots, size_t valuesPerSlot) {
    size_t slotBytes = sizeof(Storage) + valuesPerSlot * sizeof(SQLValue);
    size_t bytes = sizeof(Block) + slots * slotBytes;
    void* memory = nullptr;
    // A full block is rounded up to exactly kBytes, which makes such blocks interchangeable
    // whatever the width of their rows. A single slot wider than kBytes fails the second test and
    // keeps its own size.
    if (slots == fullSlots(valuesPerSlot) && bytes <= kBytes) {
        bytes = kBytes;
        memory = takeKeptBlock();
    }
    if (memory == nullptr) {
        memory = ::operator new(bytes);
    }
    Block* block = new (memory) Block();
    // Relaxed is enough, as no other thread can know the new block yet.
    block->held.store(slots, std::memory_order_relaxed);
    block->slotBytes = slotBytes;
    block->bytes = bytes;
    return block;
}

// fetch_sub returns the count from before, so only the caller that takes the last slots goes on.
// With 3 held, giveBack(1) sees 3 and returns; a later giveBack(2) sees 2 and frees the block. The
// acquire-release order makes what other threads did to their rows visible before the memory is
// reused.
void SQLValueSet::Block::giveBack(size_t count) {
    if (count == 0 || held.fetch_sub(count, std::memory_order_acq_rel) != count) {
        return;
    }
    // Read before the destructor ends the block's life.
    const bool reusable = bytes == kBytes;
    this->~Block();
    if (!reusable || !keepBlock(this)) {
        ::operator delete(this);
    }
}

// Leaves the room for values unconstructed and the size at 0. Callers construct the values first
// and then set the size, because release() destroys exactly that many.
SQLValueSet::Storage* SQLValueSet::allocate(size_t capacity) {
    void* memory = ::operator new(sizeof(Storage) + capacity * sizeof(SQLValue));
    return new (memory) Storage{nullptr, 0, static_cast<std::uint32_t>(capacity)};
}

void SQLValueSet::release() {
    if (storage_ == nullptr) {
        return;
    }
    SQLValue* values = storage_->values();
    for (std::uint32_t i = 0; i < storage_->size; ++i) {
        values[i].~SQLValue();
    }
    if (storage_->block != nullptr) {
        storage_->block->giveBack(1);
    } else {
        ::operator delete(storage_);
    }
    storage_ = nullptr;
}

// `capacity` must not be below the current size. The moved-from values still need destroying,
// which release() does; for a selected row it also gives the slot back, so the row leaves its
// shared block. The new size is set before that, since release() clears storage_.
void SQLValueSet::grow(size_t capacity) {
    Storage* grown = allocate(capacity);
    if (storage_ != nullptr) {
        SQLValue* from = storage_->values();
        SQLValue* to = grown->values();
        for (std::uint32_t i = 0; i < storage_->size; ++i) {
            new (to + i) SQLValue(std::move(from[i]));
        }
        grown->size = storage_->size;
        release();
    }
    storage_ = grown;
}

// Allocates for exactly the values present, so the next new name added to a copy makes it grow.
SQLValueSet::SQLValueSet(const SQLValueSet& other) {
    size_t count = other.size();
    if (count == 0) {
        return;
    }
    storage_ = allocate(count);
    const SQLValue* from = other.data();
    SQLValue* to = storage_->values();
    for (size_t i = 0; i < count; ++i) {
        new (to + i) SQLValue(from[i]);
    }
    storage_->size = static_cast<std::uint32_t>(count);
}

// The copy is complete before this set is touched, so an exception while copying leaves the old
// values in place.
SQLValueSet& SQLValueSet::operator=(const SQLValueSet& other) {
    if (this != &other) {
        SQLValueSet copy(other);
        *this = std::move(copy);
    }
    return *this;
}

SQLValueSet& SQLValueSet::operator=(SQLValueSet&& other) noexcept {
    // Without this test, assigning a set to itself would destroy its values.
    if (this != &other) {
        release();
        storage_ = other.storage_;
        other.storage_ = nullptr;
    }
    return *this;
}

// The order is not checked here; unsorted values would make the binary searches miss names.
SQLValueSet SQLValueSet::fromSortedValues(std::vector<SQLValue> values) {
    SQLValueSet set;
    if (values.empty()) {
        return set;
    }
    set.storage_ = allocate(values.size());
    SQLValue* to = set.storage_->values();
    for (size_t i = 0; i < values.size(); ++i) {
        new (to + i) SQLValue(std::move(values[i]));
    }
    set.storage_->size = static_cast<std::uint32_t>(values.size());
    return set;
}

// Names before `low` are below the field's, names from `high` on are not. For d among a, c, e: c
// is below, so low becomes 2; e is not, so high becomes 2, and 2 is returned. The result is size()
// when every name is below.
size_t SQLValueSet::lowerBound(const SQLField& field) const {
    const SQLValue* values = data();
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (values[middle].field().nameBelow(field)) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

size_t SQLValueSet::lowerBound(const std::string& name) const {
    const SQLValue* values = data();
    size_t low = 0;
    size_t high = size();
    while (low < high) {
        size_t middle = low + (high - low) / 2;
        if (values[middle].field().getName() < name) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

// The reference points into the array, so a later insert or removal can leave it dangling or on
// another column's value.
SQLValue& SQLValueSet::operator[](const SQLField& field) {
    size_t count = size();
    // Sets are mostly filled column by column in name order: then the value goes at the end.
    size_t at = count;
    // The last name is not below the field's here, so lowerBound() finds an index under count and
    // the access after it stays in range.
    if (count != 0 && !data()[count - 1].field().nameBelow(field)) {
        at = lowerBound(field);
        if (data()[at].field().hasSameName(field)) {
            return data()[at];
        }
    }
    // Capacity goes from 0 to 8, then 16, 32 and so on; a full copy of 3 values also goes to 8.
    if (storage_ == nullptr || count == storage_->capacity) {
        grow(count < kInitialCapacity ? kInitialCapacity : count * 2);
    }
    SQLValue* values = storage_->values();
    if (at == count) {
        new (values + count) SQLValue(field);
    } else {
        // The place past the end is raw memory, so the last value is constructed there, while the
        // others move up by assignment. Inserting b into a, c, d constructs d at 3, assigns c to 2
        // and rebuilds 1 as b.
        new (values + count) SQLValue(std::move(values[count - 1]));
        for (size_t i = count - 1; i > at; --i) {
            values[i] = std::move(values[i - 1]);
        }
        values[at].~SQLValue();
        new (values + at) SQLValue(field);
    }
    ++storage_->size;
    return values[at];
}

std::vector<SQLValue> SQLValueSet::allValues() const {
    return std::vector<SQLValue>(data(), data() + size());
}

void SQLValueSet::removeValue(const SQLField& field) {
    size_t at = lowerBound(field);
    size_t count = size();
    if (at == count || !data()[at].field().hasSameName(field)) {
        return;
    }
    SQLValue* values = storage_->values();
    for (size_t i = at; i + 1 < count; ++i) {
        values[i] = std::move(values[i + 1]);
    }
    // After the shift the last place holds a moved-from value, which must be destroyed before the
    // size drops. The storage itself is kept, even for an empty set.
    values[count - 1].~SQLValue();
    --storage_->size;
}

bool SQLValueSet::has(const std::string& name) const {
    size_t at = lowerBound(name);
    return at != size() && data()[at].field().getName() == name;
}

SQLValue SQLValueSet::value(const SQLField& field) const {
    size_t at = lowerBound(field);
    return (at != size() && data()[at].field().hasSameName(field)) ? data()[at] : SQLValue(field);
}
