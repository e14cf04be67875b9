/*
 * Hands each libFuzzer input to the shared picture feed unchanged.
 */
#include <cstddef>
#include <cstdint>

#include "FeedPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    feedPicture(data, size);
    return 0;
}
