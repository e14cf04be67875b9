/*
 * Passes each libFuzzer input to the shared round-trip check, whose abort libFuzzer reports as a
 * crash.
 */
#include "FeedComicDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    comicfuzz::feedComicDocument(data, size);
    return 0;
}
