#pragma once

#include <string>
#include <vector>

#include "host/HostValue.h"

// A host method descriptor in the JVM notation, e.g. "(Ljava/lang/String;IZ)V", reduced to the value
// kinds the bridge passes. Only the kinds of HostValue are accepted: any other descriptor is invalid.
class HostSignature {
public:
    // An invalid signature when the descriptor cannot be parsed or uses a kind the bridge lacks.
    static HostSignature parse(const std::string& descriptor);

    bool valid() const { return _valid; }
    const std::vector<HostValue::Kind>& arguments() const { return _arguments; }
    HostValue::Kind result() const { return _result; }
    // The class path of each object argument (empty for other kinds) and of an object result.
    const std::vector<std::string>& argumentClasses() const { return _argumentClasses; }
    const std::string& resultClass() const { return _resultClass; }

    // True when the values match the argument kinds one by one (a null object matches any object).
    bool accepts(const std::vector<HostValue>& args) const;

private:
    bool _valid = false;
    std::vector<HostValue::Kind> _arguments;
    std::vector<std::string> _argumentClasses;
    HostValue::Kind _result = HostValue::Kind::kVoid;
    std::string _resultClass;
};
