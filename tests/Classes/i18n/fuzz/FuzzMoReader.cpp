// libFuzzer entry for the MO reader: any byte string is a candidate catalogue. A refused catalogue must
// leave the table exactly as it was.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "i18n/MoFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    moFileLib::moFileReader reader;
    static const unsigned char kSeed[] = {0xde, 0x12, 0x04, 0x95, 0, 0, 0, 0, 1,  0, 0, 0, 28,  0, 0,   0,
                                          36,   0,    0,    0,    0, 0, 0, 0, 44, 0, 0, 0, 1,   0, 0,   0,
                                          44,   0,    0,    0,    1, 0, 0, 0, 46, 0, 0, 0, 'a', 0, 'b', 0};
    if (reader.ReadBytes(kSeed, sizeof kSeed) != moFileLib::moFileReader::EC_SUCCESS) {
        std::abort();
    }
    const moFileLib::moFileReader::moLookupList before = reader.table();
    if (reader.ReadBytes(data, size) != moFileLib::moFileReader::EC_SUCCESS && reader.table() != before) {
        std::abort();
    }
    (void)reader.Lookup("a");
    return 0;
}
