#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace moFileLib {

// Reads GNU gettext MO catalogues into a table from source text to translated text. Only the layout the
// standard tools write is understood: both string tables directly behind the 28-byte header. Every count,
// offset and length is checked against the catalogue's size before it is used, and a catalogue is read
// into a table of its own first, so a broken file never changes the translations already loaded.
class moFileReader {
public:
    using moLookupList = std::map<std::string, std::string>;

    enum eErrorCode {
        EC_SUCCESS = 0,
        EC_ERROR = 1,
        EC_FILENOTFOUND = 2,
        EC_FILEINVALID = 3,
        EC_TABLEEMPTY = 4,
        EC_MAGICNUMBER_NOMATCH = 5,
        EC_MAGICNUMBER_REVERSED = 6,
    };

    static constexpr uint32_t kMagic = 0x950412de;
    static constexpr uint32_t kMagicReversed = 0xde120495;
    static constexpr size_t kHeaderSize = 28;

    virtual ~moFileReader() = default;

    eErrorCode ReadFile(const std::string& path);
    eErrorCode ReadBytes(const unsigned char* data, size_t size);
    eErrorCode ReadBytes(const std::vector<unsigned char>& bytes) {
        return ReadBytes(bytes.data(), bytes.size());
    }

    // The translation of `id`, or `id` itself when the table has none.
    std::string Lookup(const std::string& id) const;
    int GetNumStrings() const { return static_cast<int>(_table.size()); }
    const std::string& GetErrorDescription() const { return _errorText; }
    void ClearTable() { _table.clear(); }

    const moLookupList& table() const { return _table; }
    // Takes over another reader's table and error text.
    void copyFrom(const moFileReader& other);

private:
    moLookupList _table;
    std::string _errorText;
};

}  // namespace moFileLib
