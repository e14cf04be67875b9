// The entry point of every libFuzzer target: FUZZ_FEED names the target's feed, the same function its
// corpus test runs in every build.
#include <cstddef>
#include <cstdint>

void FUZZ_FEED(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FUZZ_FEED(data, size);
    return 0;
}
