#pragma once

#include <cstddef>
#include <cstdint>

namespace comicfuzz {

// Reads the bytes as a comic document and, when they read, writes it back and reads that again: the
// writer's output must always read back to the same document. Aborts when it does not.
void feedComicDocument(const uint8_t* data, size_t size);

}  // namespace comicfuzz
