/*
 * Reads an XML property list into a tree of PValue. A path is loaded to bytes, the bytes pass a
 * series of cheap checks, libplist parses them, and convert() copies the library's nodes into
 * values that no longer depend on it. The checks must run before the library call, since they keep
 * out input that its parser asserts on or recurses too deeply over. A refusal at any stage gives a
 * None value.
 */
#include "scenekit/PlistReader.h"

#include "engine/Files.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

namespace kit {

namespace {

// Frees a whole libplist tree from its root. The child nodes seen in convert() belong to that tree
// and must not be freed one by one.
struct PlistFree {
    void operator()(plist_t p) const { plist_free(p); }
};
using PlistHandle = std::unique_ptr<void, PlistFree>;

bool tagAt(const char* p, const char* end, const char* name) {
    size_t n = std::strlen(name);
    // The length test comes first so that memcmp does not read past the end of the buffer.
    if (static_cast<size_t>(end - p) < n || std::memcmp(p, name, n) != 0) {
        return false;
    }
    // The name must end there: "<dictionary>" is not "<dict>".
    return p + n == end || p[n] == '>' || p[n] == '/' || p[n] == ' ' || p[n] == '\t' || p[n] == '\r' ||
           p[n] == '\n';
}

// Closing slash of a self-closing tag such as "<dict/>" (looked for up to the tag's '>').
bool selfClosing(const char* p, const char* end) {
    while (p < end && *p != '>') {
        ++p;
    }
    // Callers pass the position just after '<', so p[-1] stays inside the buffer even when '>'
    // follows at once.
    return p < end && p[-1] == '/';
}

std::string stringOf(plist_t node) {
    uint64_t length = 0;
    const char* p = plist_get_string_ptr(node, &length);
    // The pointer refers to the node's own buffer, so the text is copied before the tree is freed.
    return p ? std::string(p, static_cast<size_t>(length)) : std::string();
}

PValue convert(plist_t node, int depth) {
    // The root is at depth 0. With kMaxDepth nested containers the innermost sits at kMaxDepth - 1
    // and its leaves at kMaxDepth, which still pass.
    if (!node || depth > PlistReader::kMaxDepth) {
        return PValue();
    }
    switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t b = 0;
            plist_get_bool_val(node, &b);
            return PValue::boolean(b != 0);
        }
        case PLIST_UINT: {
            uint64_t u = 0;
            plist_get_uint_val(node, &u);
            // Negative integers come back in two's complement.
            long long i = 0;
            // Copies the bits unchanged, so a value with all 64 bits set becomes -1.
            std::memcpy(&i, &u, sizeof i);
            return PValue::integer(i);
        }
        case PLIST_REAL: {
            double d = 0.0;
            plist_get_real_val(node, &d);
            return PValue::real(d);
        }
        case PLIST_STRING:
            return PValue::string(stringOf(node));
        case PLIST_ARRAY: {
            PValue out = PValue::array();
            uint32_t n = plist_array_get_size(node);
            for (uint32_t i = 0; i < n; ++i) {
                PValue item = convert(plist_array_get_item(node, i), depth + 1);
                // Dropped items leave no gap: an array holding a date and then "a" has "a" at
                // index 0.
                if (!item.isNone()) {
                    out.append(std::move(item));
                }
            }
            return out;
        }
        case PLIST_DICT: {
            PValue out = PValue::dict();
            plist_dict_iter it = nullptr;
            plist_dict_new_iter(node, &it);
            if (!it) {
                return out;
            }
            for (;;) {
                char* key = nullptr;
                plist_t val = nullptr;
                plist_dict_next_item(node, it, &key, &val);
                // A null value marks the end of the iteration.
                if (!val) {
                    std::free(key);
                    break;
                }
                PValue item = convert(val, depth + 1);
                if (key && !item.isNone()) {
                    out.set(key, std::move(item));
                }
                // The library allocates each key for the caller, so it is released on every turn,
                // after set() has copied it.
                std::free(key);
            }
            std::free(it);
            return out;
        }
        default:
            // Dates, data and identifiers carry nothing a document needs.
            return PValue();
    }
}

}  // namespace

// A plain text scan without recursion, so its own stack use does not grow with the input.
// "<dict><array><dict/></array></dict>" gives 2, because the self-closing tag opens no level.
int PlistReader::nestingDepth(const char* data, size_t size) {
    const char* p = data;
    const char* end = data + size;
    int depth = 0;
    int deepest = 0;
    while (p < end) {
        const char* lt = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p)));
        if (!lt) {
            break;
        }
        const char* q = lt + 1;
        if (q < end && *q == '/') {
            ++q;
            if (tagAt(q, end, "dict") || tagAt(q, end, "array")) {
                // Held at 0 so that a stray closing tag cannot cancel out a level opened later.
                depth = depth > 0 ? depth - 1 : 0;
            }
        } else if ((tagAt(q, end, "dict") || tagAt(q, end, "array")) && !selfClosing(q, end)) {
            if (++depth > deepest) {
                deepest = depth;
            }
        }
        // Resuming just past the '<' guarantees progress, whatever the tag was.
        p = q;
    }
    return deepest;
}

PValue PlistReader::parse(const char* data, size_t size) {
    if (!data || size == 0 || size > kMaxBytes) {
        return PValue();
    }
    // Only the XML form: skip a byte-order mark and blanks, then expect markup.
    size_t start = 0;
    if (size >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
        static_cast<unsigned char>(data[1]) == 0xBB && static_cast<unsigned char>(data[2]) == 0xBF) {
        start = 3;
    }
    while (start < size &&
           (data[start] == ' ' || data[start] == '\t' || data[start] == '\r' || data[start] == '\n')) {
        ++start;
    }
    // Input in another form, such as a binary property list, stops here because it does not begin
    // with markup.
    if (start >= size || data[start] != '<') {
        return PValue();
    }
    // XML text never holds NUL bytes, and the library asserts on strings that do.
    if (std::memchr(data, '\0', size) != nullptr) {
        return PValue();
    }
    // The XML parser recurses once per level; refuse deep input before it sees it.
    if (nestingDepth(data, size) > kMaxDepth) {
        return PValue();
    }
    plist_t raw = nullptr;
    plist_from_xml(data, static_cast<uint32_t>(size), &raw);
    // Takes ownership at once, so the tree is freed on each way out; a null handle frees nothing.
    PlistHandle root(raw);
    if (!raw) {
        return PValue();
    }
    return convert(raw, 0);
}

PValue PlistReader::parseFile(const std::string& path) {
    if (path.empty()) {
        return PValue();
    }
    std::vector<unsigned char> bytes = eng::Files::instance()->readBytes(path);
    // An empty read result has size 0, which parse() answers with None.
    return parse(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace kit
