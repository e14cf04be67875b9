/*
 * Turns column declarations into shared, permanent records and renders them as DDL. Each
 * constructor goes through declare, which interns the name and then finds or creates the one
 * record for that combination of name, type and flags, under a single lock. Records never change
 * once made, so fields can read them without locking.
 */
#include "storage/SQLField.h"

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_set>

namespace {

// Every declaration made so far, and one string per distinct name. Never freed: fields may be
// static objects that outlive any registry destroyed at exit.
struct Declarations {
    std::mutex mutex;
    std::unordered_set<std::string> names;
    // Keyed by the interned name's address, which works because equal names share one string.
    std::map<std::tuple<const std::string*, SQLFieldType, bool, bool, bool>,
             std::unique_ptr<SQLField::Declaration>>
        declarations;
};

Declarations& declarations() {
    static Declarations* registry = new Declarations();
    return *registry;
}

std::uint64_t prefixOf(const std::string& name) {
    std::uint64_t prefix = 0;
    for (size_t i = 0; i < 8; ++i) {
        // "id" becomes 0x6964000000000000: two bytes, then six zeros. Without the unsigned cast, a
        // byte of 0x80 or above would be sign-extended and overwrite the bytes already shifted in.
        prefix = (prefix << 8) | (i < name.size() ? static_cast<unsigned char>(name[i]) : 0u);
    }
    return prefix;
}

}  // namespace

const SQLField::Declaration* SQLField::declare(const std::string& name, SQLFieldType type, bool primaryKey,
                                               bool autoIncrement, bool notNull) {
    Declarations& registry = declarations();
    std::lock_guard<std::mutex> lock(registry.mutex);
    // The set's elements keep their address when it rehashes, so this pointer stays valid.
    const std::string* interned = &*registry.names.insert(name).first;
    std::unique_ptr<Declaration>& declaration =
        registry.declarations[std::make_tuple(interned, type, primaryKey, autoIncrement, notNull)];
    if (!declaration) {
        declaration.reset(
            new Declaration{interned, prefixOf(name), type, primaryKey, autoIncrement, notNull});
    }
    return declaration.get();
}

SQLField::SQLField() {
    // The static spares default-constructed fields the lock and lookup after the first one.
    static const Declaration* const none = declare(std::string(), kSQLFieldTypeNone, false, false, false);
    declaration_ = none;
}

SQLField::SQLField(const std::string& name, SQLFieldType type, bool primaryKey, bool autoIncrement)
    : declaration_(declare(name, type, primaryKey, autoIncrement, false)) {}

SQLField::SQLField(const std::string& name, SQLFieldType type, bool notNull)
    : declaration_(declare(name, type, false, false, notNull)) {}

std::string SQLField::sqlType() const {
    switch (getType()) {
        case kSQLFieldTypeInteger:
            return "integer";
        case kSQLFieldTypeReal:
            return "real";
        case kSQLFieldTypeBlob:
            return "blob";
        default:
            return "text";
    }
}

std::string SQLField::columnDefinition() const {
    std::string def = sqlType();
    if (isPrimaryKey()) {
        def += " primary key";
    }
    // No constructor sets both not null and autoincrement, so this never separates "primary key"
    // from "autoincrement", which SQLite requires to be adjacent.
    if (hasNotNull()) {
        def += " not null";
    }
    if (hasAutoIncrement()) {
        def += " autoincrement";
    }
    return def;
}
