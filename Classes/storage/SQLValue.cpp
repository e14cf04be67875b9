#include "storage/SQLValue.h"

#include <cinttypes>
#include <cstdio>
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
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::snprintf(buffer.data(), buffer.size(), format, value);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

SQLValue::SQLValue(const SQLField& field) : field_(field) {}

SQLValue::SQLValue(const SQLField& field, const char* text) : field_(field) {
    setData(text);
}

SQLValue::SQLValue(const SQLField& field, const std::string& text) : field_(field) {
    setData(text);
}

#define SQLVALUE_POINTER_CONSTRUCTOR(T)                                         \
    SQLValue::SQLValue(const SQLField& field, const T* value) : field_(field) { \
        if (value != nullptr) {                                                 \
            setData(*value);                                                    \
        }                                                                       \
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
    if (field_.getType() == kSQLFieldTypeText) {
        text_.assign(text != nullptr ? text : "");
        filled_ = true;
    }
}

void SQLValue::setData(const std::string& text) {
    if (field_.getType() == kSQLFieldTypeText) {
        text_ = text;
        filled_ = true;
    }
}

void SQLValue::setText(const char* text, size_t length) {
    if (field_.getType() == kSQLFieldTypeText) {
        if (text != nullptr) {
            text_.assign(text, length);
        } else {
            text_.clear();
        }
        filled_ = true;
    }
}

void SQLValue::setData(double value) {
    if (field_.getType() == kSQLFieldTypeReal) {
        real_ = value;
        filled_ = true;
    }
}

void SQLValue::setInteger(std::int64_t value) {
    if (field_.getType() == kSQLFieldTypeInteger) {
        integer_ = value;
        filled_ = true;
    }
}

void SQLValue::setData(int value) {
    setInteger(static_cast<std::int64_t>(value));
}

void SQLValue::setData(unsigned int value) {
    setInteger(static_cast<std::int64_t>(static_cast<std::uint64_t>(value)));
}

void SQLValue::setData(long value) {
    setInteger(static_cast<std::int64_t>(value));
}

void SQLValue::setData(long long value) {
    setInteger(static_cast<std::int64_t>(value));
}

void SQLValue::setData(bool value) {
    setInteger(value ? 1 : 0);
}

void SQLValue::setData(const SQLBlob& blob) {
    if (field_.getType() == kSQLFieldTypeBlob) {
        blob_ = blob;
        filled_ = true;
    }
}

#define SQLVALUE_ASSIGNMENT(T)               \
    SQLValue& SQLValue::operator=(T value) { \
        setData(value);                      \
        return *this;                        \
    }
SQLVALUE_ASSIGNMENT(const char*)
SQLVALUE_ASSIGNMENT(const std::string&)
SQLVALUE_ASSIGNMENT(double)
SQLVALUE_ASSIGNMENT(int)
SQLVALUE_ASSIGNMENT(unsigned int)
SQLVALUE_ASSIGNMENT(long)
SQLVALUE_ASSIGNMENT(long long)
SQLVALUE_ASSIGNMENT(bool)
SQLVALUE_ASSIGNMENT(const SQLBlob&)
#undef SQLVALUE_ASSIGNMENT

const void* SQLValue::getData() const {
    if (!filled_) {
        return nullptr;
    }
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            return &text_;
        case kSQLFieldTypeInteger:
            return &integer_;
        case kSQLFieldTypeReal:
            return &real_;
        case kSQLFieldTypeBlob:
            return &blob_;
        default:
            return nullptr;
    }
}

std::int64_t SQLValue::getInt() const {
    return (field_.getType() == kSQLFieldTypeInteger && filled_) ? integer_ : 0;
}

double SQLValue::getFloat() const {
    return (field_.getType() == kSQLFieldTypeReal && filled_) ? real_ : 0.0;
}

const std::string& SQLValue::getText() const {
    return (field_.getType() == kSQLFieldTypeText && filled_) ? text_ : emptyText();
}

SQLBlob SQLValue::getBlob() const {
    return (field_.getType() == kSQLFieldTypeBlob && filled_) ? blob_ : SQLBlob();
}

std::string SQLValue::getDataAsString() const {
    switch (field_.getType()) {
        case kSQLFieldTypeText:
            return getText();
        case kSQLFieldTypeInteger:
            return filled_ ? formatBounded("%lld", static_cast<long long>(integer_)) : std::string();
        case kSQLFieldTypeReal:
            return filled_ ? formatBounded("%f", real_) : std::string();
        default:
            return std::string();
    }
}
