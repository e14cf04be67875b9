/*
 * Builds a libplist node tree that mirrors a PValue tree and has the library print it as XML.
 * build() does the recursive conversion, toXml() owns the node tree and the text buffer for the
 * length of one call, and writeFile() puts the resulting string on disk.
 */
#include "scenekit/PlistWriter.h"

#include <plist/plist.h>

#include <cstdio>
#include <memory>

namespace kit {

namespace {

// Returns a node the caller must free or attach to a parent, or nullptr for None. Containers test
// for that nullptr, so a None entry takes its key with it.
plist_t build(const PValue& v) {
    switch (v.kind()) {
        case PValue::Kind::String:
            return plist_new_string(v.asString().c_str());
        case PValue::Kind::Integer:
            return plist_new_uint(static_cast<uint64_t>(v.asInt()));
        case PValue::Kind::Real:
            return plist_new_real(v.asReal());
        case PValue::Kind::Boolean:
            return plist_new_bool(v.asBool() ? 1 : 0);
        case PValue::Kind::Dict: {
            plist_t d = plist_new_dict();
            for (const auto& [key, item] : v.entries()) {
                if (plist_t child = build(item)) {
                    // The dictionary takes ownership of the child, as the array does below, so
                    // freeing the root frees the whole tree.
                    plist_dict_set_item(d, key.c_str(), child);
                }
            }
            return d;
        }
        case PValue::Kind::Array: {
            plist_t a = plist_new_array();
            for (const auto& item : v.items()) {
                if (plist_t child = build(item)) {
                    plist_array_append_item(a, child);
                }
            }
            return a;
        }
        case PValue::Kind::None:
            break;
    }
    return nullptr;
}

}  // namespace

std::string PlistWriter::toXml(const PValue& value) {
    plist_t root = build(value);
    if (!root) {
        root = plist_new_dict();
    }
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(root, &xml, &length);
    std::string out = xml ? std::string(xml, length) : std::string();
    // The text was copied into `out` above, so the library's buffer can go.
    plist_to_xml_free(xml);
    plist_free(root);
    return out;
}

bool PlistWriter::writeFile(const std::string& path, const PValue& value) {
    std::string xml = toXml(value);
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) {
        return false;
    }
    return std::fwrite(xml.data(), 1, xml.size(), f.get()) == xml.size();
}

}  // namespace kit
