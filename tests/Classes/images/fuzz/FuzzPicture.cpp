// libFuzzer entry: build with clang and -DTARVELO_IMAGES_FUZZ=ON, then
//   images_fuzz tests/Classes/images/fuzz/images/corpus (or scripts/fuzz images SECONDS)
#include <cstddef>
#include <cstdint>

#include "fuzz/FeedPicture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    imagefuzz::feedPicture(data, size);
    return 0;
}
