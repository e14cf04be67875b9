#pragma once

#include <json/value.h>

#include <fstream>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostValue.h"

// The desktop host's log: one compact JSON object per line for every call made, every callback delivered
// and every note the stand-ins add, written through at once so that a run that dies still leaves its
// trail. Texts from outside are escaped by the JSON writer, so none can break or forge a line. Without a
// file nothing is written. Secrets stay out of it: the values of the accessToken, access_token and
// password parameters of every address written are replaced by "<hidden>" (the rest of the address is
// kept), and so is the password a finished registration hands over. Thread-safe.
//
//   {"kind":"call","class":"Tarvelo","method":"openURL","args":["http://…"]}
//   {"kind":"call","class":"KeyboardInput","object":3,"method":"show","args":[]}
//   {"kind":"callback","class":"CompassReader","method":"nativeOnCompassUpdate","args":[90.0]}
//   {"kind":"missing","class":"Tarvelo","method":"isConnectionAvailable"}
//   {"kind":"note","class":"Tarvelo","method":"openURL","text":"no display: not opened","args":[]}
class HostLog {
public:
    // No object: a static call.
    static constexpr int kNoObject = -1;

    // False (and no log) when the file cannot be created.
    bool open(const std::string& path);
    bool isOpen() const;

    void call(const std::string& className, int object, const std::string& method,
              const std::vector<HostValue>& args);
    void missing(const std::string& className, int object, const std::string& method);
    // `result` (when not null) is what the library answered.
    void callback(const std::string& className, const std::string& method, const Json::Value& args,
                  const Json::Value& result = Json::Value());
    // What a stand-in did with a call: `text` says it, `args` are the values it concerns.
    void note(const std::string& className, const std::string& method, const std::string& text,
              const Json::Value& args = Json::Value(Json::arrayValue));

    // A host value as JSON: texts and numbers as they are, objects as {"class":…} (with "object" for the
    // desktop host's own), pixel arrays summarised as {"ints":count}.
    static Json::Value toJson(const HostValue& value);
    // The record as one line without its line break.
    static std::string line(const Json::Value& record);
    // The values as a JSON array, the form of a record's "args".
    static Json::Value list(std::initializer_list<Json::Value> values);
    // The last part of a class path, as the log names classes.
    static std::string shortName(const std::string& classPath);
    // `text` with the value of every secret parameter (accessToken, access_token, password, after '?',
    // '&', '#' or ';') replaced by "<hidden>"; the value ends at '&', '#', a blank or a quote.
    static std::string redact(const std::string& text);

private:
    static Json::Value record(const char* kind, const std::string& className, int object,
                              const std::string& method);
    static void redactAll(Json::Value& value);
    void write(Json::Value record);

    mutable std::mutex _mutex;
    std::ofstream _out;
};
