/*
 * Turns a JVM method descriptor into a list of HostValue kinds, so that a call's arguments can be
 * checked before it is made. parse walks the text once with a shared position that readType
 * advances past each type, and accepts then compares real values with the result. A descriptor is
 * taken whole or not at all: a failure at any point yields a fresh, invalid signature, and accepts
 * refuses everything on one of those.
 */
#include "host/HostSignature.h"

namespace {

constexpr const char* kStringClass = "java/lang/String";

// Reads one field type at `pos`, advancing it. False on anything the bridge cannot pass.
bool readType(const std::string& d, size_t& pos, HostValue::Kind& kind, std::string& cls) {
    if (pos >= d.size()) {
        return false;
    }
    cls.clear();
    const char c = d[pos++];
    switch (c) {
        case 'Z':
            kind = HostValue::Kind::kBool;
            return true;
        case 'I':
            kind = HostValue::Kind::kInt;
            return true;
        case 'F':
            kind = HostValue::Kind::kFloat;
            return true;
        case 'L': {
            const size_t end = d.find(';', pos);
            if (end == std::string::npos || end == pos) {
                return false;
            }
            cls = d.substr(pos, end - pos);
            pos = end + 1;
            kind = cls == kStringClass ? HostValue::Kind::kString : HostValue::Kind::kObject;
            return true;
        }
        // The element is read by a recursive call, which moves the position past it: "[I" gives
        // kIntArray. For "[[I" the inner call answers kIntArray, which is neither int nor string,
        // so nested arrays are refused, as are arrays of other elements.
        case '[': {
            HostValue::Kind element;
            std::string elementClass;
            if (!readType(d, pos, element, elementClass)) {
                return false;
            }
            if (element == HostValue::Kind::kInt) {
                kind = HostValue::Kind::kIntArray;
                return true;
            }
            if (element == HostValue::Kind::kString) {
                kind = HostValue::Kind::kStringArray;
                return true;
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

HostSignature HostSignature::parse(const std::string& d) {
    HostSignature sig;
    // The shortest valid descriptor is "()V", three characters.
    if (d.size() < 3 || d[0] != '(') {
        return sig;
    }
    size_t pos = 1;
    while (pos < d.size() && d[pos] != ')') {
        HostValue::Kind kind;
        std::string cls;
        if (!readType(d, pos, kind, cls)) {
            return HostSignature();
        }
        sig._arguments.push_back(kind);
        sig._argumentClasses.push_back(cls);
    }
    if (pos >= d.size()) {
        return HostSignature();
    }
    ++pos;  // ')'
    // readType does not know 'V', so void passes as a result but not as an argument. In "(I)V" the
    // position is 3 here and the size 4, so nothing follows the result; trailing text makes the
    // descriptor invalid.
    if (pos + 1 == d.size() && d[pos] == 'V') {
        sig._result = HostValue::Kind::kVoid;
    } else if (!readType(d, pos, sig._result, sig._resultClass) || pos != d.size()) {
        return HostSignature();
    }
    sig._valid = true;
    return sig;
}

bool HostSignature::accepts(const std::vector<HostValue>& args) const {
    if (!_valid || args.size() != _arguments.size()) {
        return false;
    }
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue::Kind k = args[i].kind();
        // A default HostValue has kind kVoid and stands for a null object; it matches object
        // parameters but no others, not even strings.
        const bool nullObject = _arguments[i] == HostValue::Kind::kObject && k == HostValue::Kind::kVoid;
        if (k != _arguments[i] && !nullObject) {
            return false;
        }
    }
    return true;
}
