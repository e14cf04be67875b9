/*
 * Flattens the JSON of a page's native call into a list of text pairs, and looks names up in that
 * list. Callers compare plain text and needn't know which JSON type the page sent.
 */
#include "webviews/NativeCallParams.h"

#include "engine/JsonReader.h"

#include <json/reader.h>
#include <json/value.h>

#include <exception>
#include <memory>

bool NativeCallParams::parse(const std::string& json, Pairs& out) {
    // Emptied before any check, so a refused call can't leave an earlier call's pairs behind.
    out.clear();
    // Checked before parsing to bound the work; exactly 65536 bytes still pass.
    if (json.size() > kMaxBytes) {
        return false;
    }
    eng::JsonReader::Options options;
    options.strict = true;
    Json::Value root;
    if (!eng::JsonReader::parse(json.data(), json.data() + json.size(), root, nullptr, options) ||
        !root.isObject()) {
        return false;
    }
    if (!root.isMember("params")) {
        return true;
    }
    const Json::Value& params = root["params"];
    if (!params.isObject()) {
        return false;
    }
    for (auto it = params.begin(); it != params.end(); ++it) {
        const Json::Value& v = *it;
        if (v.isString()) {
            out.emplace_back(it.name(), v.asString());
        } else if (v.isBool()) {
            out.emplace_back(it.name(), v.asBool() ? "true" : "false");
        } else if (v.isIntegral()) {
            // Whole numbers above the signed 64-bit range, such as 9223372036854775808, take the
            // unsigned branch. A whole-valued 2.0 counts as integral too and gives "2".
            out.emplace_back(it.name(),
                             v.isInt64() ? std::to_string(v.asInt64()) : std::to_string(v.asUInt64()));
        } else if (v.isDouble()) {
            out.emplace_back(it.name(), v.asString());
        }
    }
    return true;
}

std::string NativeCallParams::value(const Pairs& pairs, const std::string& name,
                                    const std::string& fallback) {
    for (const auto& p : pairs) {
        // A linear search in which the first match wins.
        if (p.first == name) {
            return p.second;
        }
    }
    return fallback;
}

bool NativeCallParams::has(const Pairs& pairs, const std::string& name) {
    for (const auto& p : pairs) {
        if (p.first == name) {
            return true;
        }
    }
    return false;
}
