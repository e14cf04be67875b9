/*
 * Turns one text from the browser into a checked DevToolsMessage, or refuses it with a reason.
 * Size is checked first, then the JSON, then the type of each field that is used. The presence of
 * "id" alone decides between answer and event.
 */
#include "host/desktop/DevToolsMessage.h"

#include "engine/JsonReader.h"

#include <json/reader.h>

#include <exception>
#include <memory>

namespace {

// Returns false so that a check can refuse in one statement; `why` may be null.
bool refuse(std::string* why, const char* text) {
    if (why) {
        *why = text;
    }
    return false;
}

}  // namespace

bool DevToolsMessage::parse(const std::string& text, DevToolsMessage& out, std::string* why) {
    if (text.size() > kMaxBytes) {
        return refuse(why, "message too long");
    }
    eng::JsonReader::Options options;
    options.strict = true;
    Json::Value root;
    std::string errors;
    if (!eng::JsonReader::parse(text.data(), text.data() + text.size(), root, &errors, options)) {
        return refuse(why, errors == "nested too deeply" ? "nested too deeply" : "not a JSON object");
    }
    // Must come before the member lookups below, which need an object.
    if (!root.isObject()) {
        return refuse(why, "not a JSON object");
    }
    // Filled separately and moved out at the end, so `out` is unchanged when the text is refused.
    DevToolsMessage m;
    if (root.isMember("sessionId")) {
        if (!root["sessionId"].isString()) {
            return refuse(why, "sessionId is not a text");
        }
        m.sessionId = root["sessionId"].asString();
    }
    if (root.isMember("id")) {
        const Json::Value& id = root["id"];
        // Zero is a valid id. Negative ones are refused because isEvent() takes them for events.
        if (!id.isInt() || id.asInt() < 0) {
            return refuse(why, "id is not a whole number");
        }
        m.id = id.asInt();
        // An error wins when both are present. Without a readable message its text becomes
        // "error".
        if (root.isMember("error")) {
            const Json::Value& error = root["error"];
            m.failed = true;
            m.error = error.isObject() && error["message"].isString() ? error["message"].asString() : "error";
        } else if (root.isMember("result")) {
            if (!root["result"].isObject()) {
                return refuse(why, "result is not an object");
            }
            m.result = root["result"];
        } else {
            return refuse(why, "answer without result or error");
        }
    } else {
        if (!root["method"].isString()) {
            return refuse(why, "neither an answer nor an event");
        }
        m.method = root["method"].asString();
        // An event without params keeps the empty object.
        if (root.isMember("params")) {
            if (!root["params"].isObject()) {
                return refuse(why, "params is not an object");
            }
            m.params = root["params"];
        }
    }
    out = std::move(m);
    return true;
}
