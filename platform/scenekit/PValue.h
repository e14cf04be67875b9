#pragma once

#include "engine/Geometry.h"

#include <map>
#include <string>
#include <vector>

namespace kit {

// One value of a property list: a string, number, boolean, dictionary or array, or nothing. Readers are
// lenient the way the documents need them to be: numbers and booleans may arrive as strings, geometry is
// written as "{x, y}", "{w, h}" or "{{x, y}, {w, h}}". A value that cannot be read as the requested type
// yields the caller's default, so a malformed document degrades instead of failing.
class PValue {
public:
    enum class Kind { None, String, Integer, Real, Boolean, Dict, Array };
    using Dict = std::map<std::string, PValue>;
    using Array = std::vector<PValue>;

    PValue() = default;
    static PValue string(std::string s);
    static PValue integer(long long i);
    static PValue real(double d);
    static PValue boolean(bool b);
    static PValue dict();
    static PValue array();

    Kind kind() const { return kind_; }
    bool isNone() const { return kind_ == Kind::None; }
    bool isDict() const { return kind_ == Kind::Dict; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }

    // --- scalar reads with coercion ------------------------------------------------------------
    // Strings as they are; numbers and booleans in their text form.
    std::string asString(const std::string& def = "") const;
    // Integers, reals (truncated), booleans, and strings holding a number.
    long long asInt(long long def = 0) const;
    double asReal(double def = 0.0) const;
    float asFloat(float def = 0.f) const { return static_cast<float>(asReal(def)); }
    // Booleans, numbers (non-zero is true) and the strings "true"/"false", "yes"/"no" or a number.
    bool asBool(bool def = false) const;
    // Geometry from "{x, y}", "{w, h}" and "{{x, y}, {w, h}}"; anything else gives the default.
    eng::P2 asPoint(const eng::P2& def = eng::P2()) const;
    eng::Sz asSize(const eng::Sz& def = eng::Sz()) const;
    eng::Box asRect(const eng::Box& def = eng::Box()) const;
    // A colour is a rectangle whose x, y and width carry red, green and blue in 0..1 (its height, when
    // there, is alpha); "{r, g, b}" is read too. Components are clamped to 0..1 and scaled to 0..255.
    eng::RGB8 asColor(const eng::RGB8& def = eng::RGB8()) const;

    // --- dictionaries --------------------------------------------------------------------------
    // The value under `key`, or a None value when this is not a dictionary or lacks the key.
    const PValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;
    // Mutable access to an existing entry; nullptr when absent.
    PValue* find(const std::string& key);
    // Sets an entry; a None value becomes an empty dictionary first. Other kinds are left unchanged and
    // the call answers false.
    bool set(const std::string& key, PValue v);
    const Dict& entries() const;

    // --- arrays --------------------------------------------------------------------------------
    // Elements of an array (empty for any other kind).
    const Array& items() const;
    // Mutable elements; nullptr when this is not an array.
    Array* mutableItems();
    const PValue& at(size_t i) const;
    // Appends; a None value becomes an empty array first. Answers false for other kinds.
    bool append(PValue v);
    // Elements of an array, entries of a dictionary, 0 otherwise.
    size_t size() const;

    bool operator==(const PValue& o) const;
    bool operator!=(const PValue& o) const { return !(*this == o); }

private:
    Kind kind_ = Kind::None;
    std::string str_;
    long long int_ = 0;
    double real_ = 0.0;
    bool bool_ = false;
    Dict dict_;
    Array array_;
};

}  // namespace kit
