/*
 * Holds one value whose field type decides which member of the shared storage `payload_` is live.
 * Text and blobs are objects in that storage, so copying has to construct them and a change of
 * type has to destroy the old one first, while numbers are simply assigned. `filled_` separately
 * records whether data was set, which keeps an empty text apart from no value.
 */
#include "storage/SQLValue.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <utility>
#include <vector>

namespace {

// Renders with printf formatting into a buffer sized by a first measuring pass, so that large
// reals ("%f" of 1e300 has over 300 digits) never overflow.
template <typename T>
std::string formatBounded(const char* format, T value) {
    int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) {
        return std::string();
    }
    // One byte more for the terminator: 42 with "%lld" measures 2, needs 3 bytes, and returns 2
    // characters.
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

SQLValue::SQLValue(const SQLField& field, const char* text) : SQLValue(field) {
    setData(text);
}

SQLValue::SQLValue(const SQLField& field, const std::string& text) : SQLValue(field) {
    setData(text);
}

SQLValue::SQLValue(const SQLValue& other) : field_(other.field_), filled_(other.filled_) {
    copyPayload(other);
}

SQLValue& SQLValue::operator=(const SQLValue& other) {
    if (this == &other) {
        return *this;
    }
    // With equal types the live member can be assigned in place. The field is replaced after the
    // payload in both branches, so destroyPayload still runs with the old type.
    if (field_.getType() == other.field_.getType()) {
        switch (field_.getType()) {
            case kSQLFieldTypeText:
                payload_.text = other.payload_.text;
                break;
            case kSQLFieldTypeBlob:
                payload_.blob = other.payload_.blob;
                break;
            case kSQLFieldTypeReal:
                payload_.real = other.payload_.real;
                break;
            default:
                payload_.integer = other.payload_.integer;
                break;
        }
    } else {
        destroyPayload();
        copyPayload(other);
    }
    field_ = other.field_;
    filled_ = other.filled_;
    return *this;
}

// Constructs text and blobs in raw storage, so no live object may be there: the copy constructor
// starts that way, and assignment calls destroyPayload first.
void SQLValue::copyPayload(const SQLValue& other) {
    switch (other.field_.getType()) {
        case kSQLFieldTypeText:
            new (&payload_.text) std::string(other.payload_.text);
            break;
        case kSQLFieldTypeBlob:
            new (&payload_.blob) SQLBlob(other.payload_.blob);
            break;
        case kSQLFieldTypeReal:
            payload_.real = other.payload_.real;
            break;
        default:
            payload_.integer = other.payload_.integer;
            break;
    }
}

// A null pointer leaves the value unfilled, so optional data can be passed straight through.
#define SQLVALUE_POINTER_CONSTRUCTOR(T)                                           \
    SQLValue::SQLValue(const SQLField& field, const T* value) : SQLValue(field) { \
        if (value != nullptr) {                                                   \
            setData(*value);                                                      \
        }                                                                         \
    }
SQLVALUE_POINTER_CONSTRUCTOR(double)
SQLVALUE_POINTER_CONSTRUCTOR(int)
SQLVALUE_POINTER_CONSTRUCTOR(unsigned int)
SQLVALUE_POINTER_CONSTRUCTOR(long)
SQLVALUE_POINTER_CONSTRUCTOR(long long)
SQLVALUE_POINTER_CONSTRUCTOR(bool)
SQLVALUE_POINTER_CONSTRUCTOR(SQLBlob)
#undef SQLVALUE_POINTER_CONSTRUCTOR

void SQLValue::setData(const char* text) {
    // Data of a kind the field does not hold is ignored, leaving the value as it was. A null
    // `text` becomes an empty text that counts as filled, unlike the null pointers above.
    if (field_.getType() == kSQLFieldTypeText) {
        payload_.text.assign(text != nullptr ? text : "");
        filled_ = true;
    }
}

void SQLValue::setData(const std::string& text) {
    if (field_.getType() == kSQLFieldTypeText) {
        payload_.text = text;
        filled_ = true;
    }
}

void SQLValue::setData(const SQLBlob& blob) {
    if (field_.getType() == kSQLFieldTypeBlob) {
        payload_.blob = blob;
        filled_ = true;
    }
}

// These set the data and keep the field, whereas assigning another SQLValue takes over its field
// too.
#define SQLVALUE_ASSIGNMENT(T)               \
    SQLValue& SQLValue::operator=(T value) { \
        setData(value);                      \
        return *this;                        \
    }
SQLVALUE_ASSIGNMENT(const char*)
SQLVALUE_ASSIGNMENT(const std::string&)
SQLVALUE_ASSIGNMENT(const SQLBlob&)
#undef SQLVALUE_ASSIGNMENT

const void* SQLValue::getData() const {
    // The pointer leads to the stored object itself, for text a std::string rather than
    // characters, so the caller must cast by field type and not outlive the value.
    if (!filled_) {
        return nullptr;
    }
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            return &payload_.text;
        case kSQLFieldTypeInteger:
            return &payload_.integer;
        case kSQLFieldTypeReal:
            return &payload_.real;
        case kSQLFieldTypeBlob:
            return &payload_.blob;
        default:
            return nullptr;
    }
}

const std::string& SQLValue::emptyText() {
    static const std::string empty;
    return empty;
}

SQLBlob SQLValue::getBlob() const {
    // Returns an empty blob both for another field type and for an unfilled value.
    return (field_.getType() == kSQLFieldTypeBlob && filled_) ? payload_.blob : SQLBlob();
}

std::string SQLValue::getDataAsString() const {
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            return getText();
        case kSQLFieldTypeInteger:
            return filled_ ? formatBounded("%lld", static_cast<long long>(payload_.integer)) : std::string();
        // "%f" prints six decimals: 0.5 becomes "0.500000" and 1e-7 becomes "0.000000", so this
        // text is not an exact copy of the number.
        case kSQLFieldTypeReal:
            return filled_ ? formatBounded("%f", payload_.real) : std::string();
        default:
            return std::string();
    }
}
