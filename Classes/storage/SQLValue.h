#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>

#include "storage/SQLBlob.h"
#include "storage/SQLField.h"

// One typed value of one column. Only the payload that matches the field's type is ever filled;
// a setter of another kind leaves the value as it was. The value holds just that payload, inline,
// so a value costs no allocation of its own (text longer than the string's small buffer aside);
// copies share a blob's bytes.
class SQLValue {
public:
    SQLValue() = default;
    explicit SQLValue(const SQLField& field);
    SQLValue(const SQLValue& other);
    SQLValue(SQLValue&& other) noexcept;
    SQLValue& operator=(const SQLValue& other);
    SQLValue& operator=(SQLValue&& other) noexcept;
    ~SQLValue() { destroyPayload(); }
    SQLValue(const SQLField& field, const char* text);
    SQLValue(const SQLField& field, const std::string& text);
    SQLValue(const SQLField& field, const double* value);
    SQLValue(const SQLField& field, const int* value);
    SQLValue(const SQLField& field, const unsigned int* value);
    SQLValue(const SQLField& field, const long* value);
    SQLValue(const SQLField& field, const long long* value);
    SQLValue(const SQLField& field, const bool* value);
    SQLValue(const SQLField& field, const SQLBlob* value);

    SQLField getField() const { return field_; }
    const SQLField& field() const { return field_; }

    void setData(const char* text);
    void setData(const std::string& text);
    void setData(double value);
    void setData(int value);
    void setData(unsigned int value);
    void setData(long value);
    void setData(long long value);
    void setData(bool value);
    void setData(const SQLBlob& blob);
    // Text of `length` bytes at `text` (null stores the empty string), copied once.
    void setText(const char* text, size_t length);

    SQLValue& operator=(const char* text);
    SQLValue& operator=(const std::string& text);
    SQLValue& operator=(double value);
    SQLValue& operator=(int value);
    SQLValue& operator=(unsigned int value);
    SQLValue& operator=(long value);
    SQLValue& operator=(long long value);
    SQLValue& operator=(bool value);
    SQLValue& operator=(const SQLBlob& blob);

    // The payload that matches the type, or null (type none, or nothing stored yet).
    const void* getData() const;
    bool hasData() const {
        return filled_ && field_.getType() >= kSQLFieldTypeText && field_.getType() <= kSQLFieldTypeBlob;
    }
    std::int64_t getInt() const;
    double getFloat() const;
    // The text payload; empty when the type is not text or nothing is stored.
    const std::string& getText() const {
        return (field_.getType() == kSQLFieldTypeText && filled_) ? payload_.text : emptyText();
    }
    // The blob payload; an empty blob when the type is not blob or nothing is stored.
    SQLBlob getBlob() const;
    // Integers as "%lld", reals as "%f", text unchanged; blobs and untyped values give "".
    std::string getDataAsString() const;

private:
    static const std::string& emptyText();
    void setInteger(std::int64_t value);
    // Starts the payload member of the field's type (text and blob) as a copy of, or taken from,
    // `other`'s, which has the same type; destroys it again.
    void copyPayload(const SQLValue& other);
    void movePayload(SQLValue& other);
    void destroyPayload();

    SQLField field_;
    // Whether the payload holds a value.
    bool filled_ = false;
    // The member that matches the field's type: text and blob are constructed with the value and
    // live as long as its field; numbers need no construction.
    union Payload {
        Payload() : integer(0) {}
        ~Payload() {}
        std::int64_t integer;
        double real;
        std::string text;
        SQLBlob blob;
    } payload_;
};

// The constructors, setters and moves that every row and every value set runs are defined here,
// so that filling a row inlines them.

inline SQLValue::SQLValue(const SQLField& field) : field_(field) {
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            new (&payload_.text) std::string();
            break;
        case kSQLFieldTypeBlob:
            new (&payload_.blob) SQLBlob();
            break;
        default:
            break;
    }
}

inline SQLValue::SQLValue(SQLValue&& other) noexcept : field_(other.field_), filled_(other.filled_) {
    movePayload(other);
}

inline void SQLValue::movePayload(SQLValue& other) {
    switch (other.field_.getType()) {
        case kSQLFieldTypeText:
            new (&payload_.text) std::string(std::move(other.payload_.text));
            break;
        case kSQLFieldTypeBlob:
            new (&payload_.blob) SQLBlob(std::move(other.payload_.blob));
            break;
        case kSQLFieldTypeReal:
            payload_.real = other.payload_.real;
            break;
        default:
            payload_.integer = other.payload_.integer;
            break;
    }
}

inline SQLValue& SQLValue::operator=(SQLValue&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    if (field_.getType() == other.field_.getType()) {
        switch (field_.getType()) {
            case kSQLFieldTypeText:
                payload_.text = std::move(other.payload_.text);
                break;
            case kSQLFieldTypeBlob:
                payload_.blob = std::move(other.payload_.blob);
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
        movePayload(other);
    }
    field_ = other.field_;
    filled_ = other.filled_;
    return *this;
}

inline void SQLValue::destroyPayload() {
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            payload_.text.~basic_string();
            break;
        case kSQLFieldTypeBlob:
            payload_.blob.~SQLBlob();
            break;
        default:
            break;
    }
}

inline void SQLValue::setInteger(std::int64_t value) {
    if (field_.getType() == kSQLFieldTypeInteger) {
        payload_.integer = value;
        filled_ = true;
    }
}

inline void SQLValue::setData(double value) {
    if (field_.getType() == kSQLFieldTypeReal) {
        payload_.real = value;
        filled_ = true;
    }
}

inline void SQLValue::setData(int value) {
    setInteger(static_cast<std::int64_t>(value));
}

inline void SQLValue::setData(unsigned int value) {
    setInteger(static_cast<std::int64_t>(static_cast<std::uint64_t>(value)));
}

inline void SQLValue::setData(long value) {
    setInteger(static_cast<std::int64_t>(value));
}

inline void SQLValue::setData(long long value) {
    setInteger(static_cast<std::int64_t>(value));
}

inline void SQLValue::setData(bool value) {
    setInteger(value ? 1 : 0);
}

inline void SQLValue::setText(const char* text, size_t length) {
    if (field_.getType() == kSQLFieldTypeText) {
        if (text != nullptr) {
            payload_.text.assign(text, length);
        } else {
            payload_.text.clear();
        }
        filled_ = true;
    }
}

#define SQLVALUE_INLINE_ASSIGNMENT(T)               \
    inline SQLValue& SQLValue::operator=(T value) { \
        setData(value);                             \
        return *this;                               \
    }
SQLVALUE_INLINE_ASSIGNMENT(double)
SQLVALUE_INLINE_ASSIGNMENT(int)
SQLVALUE_INLINE_ASSIGNMENT(unsigned int)
SQLVALUE_INLINE_ASSIGNMENT(long)
SQLVALUE_INLINE_ASSIGNMENT(long long)
SQLVALUE_INLINE_ASSIGNMENT(bool)
#undef SQLVALUE_INLINE_ASSIGNMENT

inline std::int64_t SQLValue::getInt() const {
    return (field_.getType() == kSQLFieldTypeInteger && filled_) ? payload_.integer : 0;
}

inline double SQLValue::getFloat() const {
    return (field_.getType() == kSQLFieldTypeReal && filled_) ? payload_.real : 0.0;
}
