#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// A byte buffer shared by all copies of the blob; the bytes live as long as the last copy.
class SQLBlob {
public:
    SQLBlob() = default;
    // Copies `length` bytes from `data`; a null pointer or a negative length gives an empty blob.
    SQLBlob(const void* data, std::int32_t length);

    const unsigned char* getData() const;
    std::int32_t getDataLength() const { return length_; }
    std::vector<unsigned char> toVector() const;

private:
    std::shared_ptr<const std::vector<unsigned char>> bytes_;
    std::int32_t length_ = 0;
};
