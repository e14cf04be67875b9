/*
 * Builds one JSON record for each host call, missing method, callback and note, and appends it to
 * the log file as a line. The logging methods share record() for the common fields, add their own
 * and pass the result to write(), which hides secret values, turns the record into text and only
 * then takes the mutex to touch the stream. Until open() has succeeded, records are built but
 * dropped in write(). The static helpers keep no state and so take no lock.
 */
#include "host/desktop/HostLog.h"

#include <json/writer.h>

#include <cstring>

#include "host/HostObject.h"
#include "host/desktop/DesktopObject.h"

bool HostLog::open(const std::string& path) {
    std::lock_guard<std::mutex> lock(_mutex);
    // A stream that still has a file refuses to open another, so the old one is closed first.
    // Closing a stream without a file sets its fail bit, which clear() takes away again.
    _out.close();
    _out.clear();
    _out.open(path, std::ios::out | std::ios::trunc);
    return _out.is_open();
}

bool HostLog::isOpen() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _out.is_open();
}

Json::Value HostLog::record(const char* kind, const std::string& className, int object,
                            const std::string& method) {
    Json::Value r(Json::objectValue);
    r["kind"] = kind;
    r["class"] = shortName(className);
    // A static call leaves "object" out altogether instead of logging -1, so a reader of the log
    // can tell by the field's presence.
    if (object != kNoObject) {
        r["object"] = object;
    }
    r["method"] = method;
    return r;
}

void HostLog::call(const std::string& className, int object, const std::string& method,
                   const std::vector<HostValue>& args) {
    Json::Value r = record("call", className, object, method);
    // `list` refers into `r`, so the loop fills the record itself. Assigning the array first makes
    // a call without arguments log "args":[] and not null.
    Json::Value& list = r["args"] = Json::Value(Json::arrayValue);
    for (const HostValue& v : args) {
        list.append(toJson(v));
    }
    write(r);
}

void HostLog::missing(const std::string& className, int object, const std::string& method) {
    write(record("missing", className, object, method));
}

void HostLog::callback(const std::string& className, const std::string& method, const Json::Value& args,
                       const Json::Value& result) {
    Json::Value r = record("callback", className, kNoObject, method);
    // Whatever is not an array becomes an empty one, so that "args" has the same type in each
    // record that carries it.
    r["args"] = args.isArray() ? args : Json::Value(Json::arrayValue);
    if (!result.isNull()) {
        r["result"] = result;
    }
    write(r);
}

void HostLog::note(const std::string& className, const std::string& method, const std::string& text,
                   const Json::Value& args) {
    Json::Value r = record("note", className, kNoObject, method);
    r["text"] = text;
    r["args"] = args.isArray() ? args : Json::Value(Json::arrayValue);
    write(r);
}

Json::Value HostLog::toJson(const HostValue& v) {
    switch (v.kind()) {
        case HostValue::Kind::kVoid:
            return Json::Value();
        case HostValue::Kind::kBool:
            return Json::Value(v.asBool());
        case HostValue::Kind::kInt:
            return Json::Value(v.asInt());
        case HostValue::Kind::kFloat:
            // Widening shows the float's real value: 0.1f is logged as 0.10000000149011612.
            return Json::Value(static_cast<double>(v.asFloat()));
        case HostValue::Kind::kString:
            return Json::Value(v.asString());
        case HostValue::Kind::kObject: {
            HostObjectPtr o = v.asObject();
            if (!o) {
                return Json::Value();
            }
            Json::Value object(Json::objectValue);
            object["class"] = shortName(o->className());
            // Only a DesktopObject has a serial. The cast gives null for other host objects, which
            // are then logged by class alone.
            if (auto* own = dynamic_cast<const DesktopObject*>(o.get())) {
                object["object"] = own->serial();
            }
            return object;
        }
        case HostValue::Kind::kIntArray: {
            // Pictures go through as pixel arrays: their size says enough.
            Json::Value summary(Json::objectValue);
            summary["ints"] = static_cast<Json::UInt64>(v.asIntArray().size());
            return summary;
        }
        case HostValue::Kind::kStringArray: {
            Json::Value list(Json::arrayValue);
            for (const std::string& s : v.asStringArray()) {
                list.append(s);
            }
            return list;
        }
    }
    return Json::Value();
}

std::string HostLog::line(const Json::Value& record) {
    Json::StreamWriterBuilder builder;
    // An empty indentation makes the writer put no line breaks between members, which keeps a
    // record on one line.
    builder["indentation"] = "";
    // Everything beyond ASCII is written as \u escapes, so that a text that is not valid UTF-8 comes out
    // as replacement characters instead of making the line unreadable.
    builder["emitUTF8"] = false;
    return Json::writeString(builder, record);
}

Json::Value HostLog::list(std::initializer_list<Json::Value> values) {
    Json::Value out(Json::arrayValue);
    for (const Json::Value& v : values) {
        out.append(v);
    }
    return out;
}

std::string HostLog::shortName(const std::string& classPath) {
    // "com/kormo/tarvelo/ads/BannerAd" gives "BannerAd"; a name without a slash comes back whole.
    const size_t slash = classPath.rfind('/');
    return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

// Copies the text character by character and looks for a secret name only right after a separator.
// "?a=1&password=xy&b=2" becomes "?a=1&password=<hidden>&b=2".
std::string HostLog::redact(const std::string& text) {
    static const char* const kSecrets[] = {"accessToken=", "access_token=", "password="};
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        out.push_back(c);
        ++i;
        if (c != '?' && c != '&' && c != '#' && c != ';') {
            continue;
        }
        for (const char* secret : kSecrets) {
            const size_t length = std::strlen(secret);
            // `i` may equal the text's size here, after a separator at the very end; compare()
            // accepts that position and finds no match.
            if (text.compare(i, length, secret) != 0) {
                continue;
            }
            out.append(secret);
            i += length;
            const size_t end = text.find_first_of("&# \t\r\n\"'", i);
            // `i` stays on the character that ended the value. The outer loop copies it next, and
            // if it is '&' or '#' it starts the check for the following parameter.
            i = end == std::string::npos ? text.size() : end;
            out.append("<hidden>");
            break;
        }
    }
    return out;
}

// Walks arrays and objects down to their strings and changes them in place. Strings without '='
// are passed over, since each name redact() looks for ends in one.
void HostLog::redactAll(Json::Value& value) {
    if (value.isString()) {
        const std::string text = value.asString();
        if (text.find('=') != std::string::npos) {
            value = redact(text);
        }
    } else if (value.isArray() || value.isObject()) {
        for (Json::Value& member : value) {
            redactAll(member);
        }
    }
}

void HostLog::write(Json::Value record) {
    // Here the password is a bare second argument with no parameter name before it, so redact()
    // could not recognise it and it is replaced by position.
    if (record["method"].asString() == "nativeSetCredentialsAfterRegister" && record["args"].isArray() &&
        record["args"].size() >= 2) {
        record["args"][1] = "<hidden>";
    }
    redactAll(record);
    const std::string text = line(record);
    // The text is already complete, so the lock covers just the output, and lines from several
    // threads cannot mix.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_out.is_open()) {
        _out << text << '\n';
        _out.flush();
    }
}
