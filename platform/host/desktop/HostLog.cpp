#include "host/desktop/HostLog.h"

#include <cstdio>

#include "host/HostObject.h"

bool HostLog::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    _out.close();
    _out.clear();
    _out.open(path, std::ios::out | std::ios::trunc);
    return _out.is_open();
}

bool HostLog::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _out.is_open();
}

void HostLog::write(const std::string& line) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_out.is_open()) {
        _out << line << '\n';
        _out.flush();
    }
}

std::string HostLog::quote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out + "\"";
}

std::string HostLog::format(const std::vector<HostValue>& values) {
    std::string out;
    for (const HostValue& v : values) {
        if (!out.empty()) {
            out += ' ';
        }
        switch (v.kind()) {
            case HostValue::Kind::kVoid:
                out += "null";
                break;
            case HostValue::Kind::kBool:
                out += v.asBool() ? "true" : "false";
                break;
            case HostValue::Kind::kInt:
                out += std::to_string(v.asInt());
                break;
            case HostValue::Kind::kFloat: {
                char buf[32];
                std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v.asFloat()));
                out += buf;
                break;
            }
            case HostValue::Kind::kString:
                out += quote(v.asString());
                break;
            case HostValue::Kind::kObject: {
                HostObjectPtr o = v.asObject();
                out += o ? "<" + o->className() + ">" : "null";
                break;
            }
            case HostValue::Kind::kIntArray:
                out += "[" + std::to_string(v.asIntArray().size()) + " ints]";
                break;
            case HostValue::Kind::kStringArray: {
                out += '[';
                bool first = true;
                for (const std::string& s : v.asStringArray()) {
                    out += (first ? "" : ",") + quote(s);
                    first = false;
                }
                out += ']';
                break;
            }
        }
    }
    return out;
}
