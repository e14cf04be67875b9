/*
 * Builds and reads the tagged values that cross the host bridge. Each factory stores its argument
 * in the variant alternative whose index is the matching Kind, so the order of Storage and of the
 * Kind enum must stay the same: an int32_t sits at index 2, which is kInt. The accessors test the
 * alternative with get_if and do not throw or convert between kinds.
 */
#include "host/HostValue.h"

#include "host/HostObject.h"

namespace {
// One shared empty value per type, needed because the accessors return references and a temporary
// would be gone when they return.
template <typename T>
const T& emptyOf() {
    static const T value{};
    return value;
}
}  // namespace

HostValue HostValue::ofBool(bool v) {
    return HostValue(Storage(v));
}
HostValue HostValue::ofInt(int32_t v) {
    return HostValue(Storage(v));
}
HostValue HostValue::ofFloat(float v) {
    return HostValue(Storage(v));
}
HostValue HostValue::ofString(std::string v) {
    return HostValue(Storage(std::move(v)));
}
HostValue HostValue::ofObject(HostObjectPtr v) {
    return HostValue(Storage(std::move(v)));
}
HostValue HostValue::ofIntArray(std::vector<int32_t> v) {
    return HostValue(Storage(std::move(v)));
}
HostValue HostValue::ofStringArray(std::vector<std::string> v) {
    return HostValue(Storage(std::move(v)));
}

bool HostValue::asBool() const {
    const bool* v = std::get_if<bool>(&_value);
    return v ? *v : false;
}

int32_t HostValue::asInt() const {
    const int32_t* v = std::get_if<int32_t>(&_value);
    return v ? *v : 0;
}

float HostValue::asFloat() const {
    const float* v = std::get_if<float>(&_value);
    return v ? *v : 0.f;
}

const std::string& HostValue::asString() const {
    const std::string* v = std::get_if<std::string>(&_value);
    return v ? *v : emptyOf<std::string>();
}

// Returns its own shared_ptr, so the host object stays alive even after this HostValue is gone.
HostObjectPtr HostValue::asObject() const {
    const HostObjectPtr* v = std::get_if<HostObjectPtr>(&_value);
    return v ? *v : nullptr;
}

const std::vector<int32_t>& HostValue::asIntArray() const {
    const auto* v = std::get_if<std::vector<int32_t>>(&_value);
    return v ? *v : emptyOf<std::vector<int32_t>>();
}

const std::vector<std::string>& HostValue::asStringArray() const {
    const auto* v = std::get_if<std::vector<std::string>>(&_value);
    return v ? *v : emptyOf<std::vector<std::string>>();
}
