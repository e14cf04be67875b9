#pragma once

#include <json/value.h>

#include <string>

// One message of the browser's debugging protocol as the desktop host reads it off its pipe: a JSON
// object that is either an answer (a whole-number "id" with "result" or "error") or an event (a text
// "method" with object "params"), optionally for one page session ("sessionId", a text). Whatever else
// arrives is refused whole, so a broken or hostile message never reaches the web views half-read.
struct DevToolsMessage {
    // Answers carry their request's id; events carry -1.
    int id = -1;
    std::string method;
    std::string sessionId;
    Json::Value result = Json::Value(Json::objectValue);
    Json::Value params = Json::Value(Json::objectValue);
    // The error's message for a failed request; empty otherwise.
    std::string error;
    bool failed = false;

    bool isEvent() const { return id < 0; }

    // False, with `why` set, for text that is not such a message. Screen frames make messages of a few
    // megabytes, so the limit is generous; nesting is bounded.
    static bool parse(const std::string& text, DevToolsMessage& out, std::string* why = nullptr);
    static constexpr size_t kMaxBytes = 64u << 20;
};
