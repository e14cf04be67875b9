/*
 * Copies the given bytes once into an immutable shared vector, so copying a blob copies no bytes.
 * An empty blob holds no vector, and getData() then returns null.
 */
#include "storage/SQLBlob.h"

SQLBlob::SQLBlob(const void* data, std::int32_t length) {
    if (data == nullptr || length <= 0) {
        return;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    bytes_ = std::make_shared<const std::vector<unsigned char>>(bytes, bytes + length);
    length_ = length;
}

const unsigned char* SQLBlob::getData() const {
    return bytes_ ? bytes_->data() : nullptr;
}

std::vector<unsigned char> SQLBlob::toVector() const {
    return bytes_ ? *bytes_ : std::vector<unsigned char>();
}
