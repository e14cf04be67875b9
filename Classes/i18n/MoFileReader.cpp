#include "i18n/MoFileReader.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace moFileLib {

namespace {

const char* const kStreamBad =
    "Stream bad during reading. The .mo-file seems to be invalid or has bad descriptions!";
const char* const kMagicMismatch = "The Magic Number does not match in all cases!";
const char* const kMagicIsReversed = "Magic Number is reversed. We do not support this yet!";

// Catalogues come in the byte order of the machine that reads them.
uint32_t wordAt(const unsigned char* data, uint64_t offset) {
    uint32_t w;
    std::memcpy(&w, data + offset, sizeof w);
    return w;
}

// The text of a string entry: `length` bytes at `offset` followed by its NUL, cut at the first NUL as the
// format's users do (so a plural entry counts with its first form only). False when the entry, its NUL
// included, does not lie inside the catalogue.
bool stringAt(const unsigned char* data, uint64_t size, uint64_t length, uint64_t offset, std::string* out) {
    if (offset > size || length + 1 > size - offset) {
        return false;
    }
    const char* begin = reinterpret_cast<const char*>(data + offset);
    if (begin[length] != '\0') {
        return false;
    }
    out->assign(begin, std::strlen(begin));
    return true;
}

}  // namespace

moFileReader::eErrorCode moFileReader::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        _errorText = "Cannot open File " + path;
        return EC_FILENOTFOUND;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        _errorText = kStreamBad;
        return EC_FILEINVALID;
    }
    return ReadBytes(bytes);
}

moFileReader::eErrorCode moFileReader::ReadBytes(const unsigned char* data, size_t byteCount) {
    const uint64_t size = byteCount;
    if (data == nullptr || size < kHeaderSize) {
        _errorText = kStreamBad;
        return EC_FILEINVALID;
    }
    const uint32_t magic = wordAt(data, 0);
    if (magic == kMagicReversed) {
        _errorText = kMagicIsReversed;
        return EC_MAGICNUMBER_REVERSED;
    }
    if (magic != kMagic) {
        _errorText = kMagicMismatch;
        return EC_MAGICNUMBER_NOMATCH;
    }
    // Two tables of N (length, offset) pairs follow the header; N is checked before anything is read or
    // allocated, in 64 bits so that no count can wrap the sum.
    const uint64_t count = wordAt(data, 8);
    if (count * 16 > size - kHeaderSize) {
        _errorText = kStreamBad;
        return EC_FILEINVALID;
    }
    const uint64_t originals = kHeaderSize;
    const uint64_t translations = kHeaderSize + count * 8;

    moLookupList scratch;
    std::string source;
    std::string translated;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t so = originals + i * 8;
        const uint64_t to = translations + i * 8;
        if (!stringAt(data, size, wordAt(data, so), wordAt(data, so + 4), &source) ||
            !stringAt(data, size, wordAt(data, to), wordAt(data, to + 4), &translated)) {
            _errorText = kStreamBad;
            return EC_FILEINVALID;
        }
        scratch[source] = translated;
    }
    for (auto& entry : scratch) {
        _table[entry.first] = std::move(entry.second);
    }
    _errorText.clear();
    return EC_SUCCESS;
}

std::string moFileReader::Lookup(const std::string& id) const {
    auto it = _table.find(id);
    return it == _table.end() ? id : it->second;
}

void moFileReader::copyFrom(const moFileReader& other) {
    if (this != &other) {
        _table = other._table;
        _errorText = other._errorText;
    }
}

}  // namespace moFileLib
