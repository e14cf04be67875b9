#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

class HostObject;
using HostObjectPtr = std::shared_ptr<HostObject>;

// One argument to, or result of, a host call. The kinds are the ones the host methods use: nothing, a
// boolean, a 32-bit int, a float, text (UTF-8 on this side), a host object, an int array (pixels) and a
// text array (file names).
class HostValue {
public:
    enum class Kind { kVoid, kBool, kInt, kFloat, kString, kObject, kIntArray, kStringArray };

    HostValue() = default;
    static HostValue ofBool(bool v);
    static HostValue ofInt(int32_t v);
    static HostValue ofFloat(float v);
    static HostValue ofString(std::string v);
    static HostValue ofObject(HostObjectPtr v);
    static HostValue ofIntArray(std::vector<int32_t> v);
    static HostValue ofStringArray(std::vector<std::string> v);

    Kind kind() const { return static_cast<Kind>(_value.index()); }

    // Each accessor answers the kind's empty value (false, 0, "", null, {}) for a value of another kind.
    bool asBool() const;
    int32_t asInt() const;
    float asFloat() const;
    const std::string& asString() const;
    HostObjectPtr asObject() const;
    const std::vector<int32_t>& asIntArray() const;
    const std::vector<std::string>& asStringArray() const;

private:
    using Storage = std::variant<std::monostate, bool, int32_t, float, std::string, HostObjectPtr,
                                 std::vector<int32_t>, std::vector<std::string>>;
    explicit HostValue(Storage v) : _value(std::move(v)) {}

    Storage _value;
};
