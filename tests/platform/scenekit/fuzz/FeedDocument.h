#pragma once

#include <cstddef>
#include <cstdint>

namespace kitfuzz {

// Runs arbitrary bytes through everything that reads documents: the property-list reader, the sprite
// document model and the scene loader. Shared by the fuzzer and the regression test of past findings.
void feedDocument(const uint8_t* data, size_t size);

}  // namespace kitfuzz
