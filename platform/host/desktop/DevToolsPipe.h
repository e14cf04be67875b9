#pragma once

#include <json/value.h>

#include <sys/types.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/desktop/DevToolsMessage.h"

// A headless browser started by the desktop host and driven over its debugging protocol on a pipe (no
// listening port), with a private profile in a temporary folder that goes with it. The browser is told
// to ask nothing of the network beyond loopback. It dies with this object, and with the process too:
// the kernel kills it when its parent goes (a crashed runner leaves nothing behind), and it quits when
// the pipe closes.
//
// One reader thread takes the browser's messages: answers wake their caller, events go to the event
// handler on that reader thread, which must therefore not block on the caller's locks.
class DevToolsPipe {
public:
    using EventHandler = std::function<void(const DevToolsMessage&)>;

    DevToolsPipe() = default;
    ~DevToolsPipe();
    DevToolsPipe(const DevToolsPipe&) = delete;
    DevToolsPipe& operator=(const DevToolsPipe&) = delete;

    // Starts `program` and waits for its first answer. False, with the reason in `error`, when it does not
    // start or does not answer within a few seconds; nothing is left running then.
    bool start(const std::string& program, EventHandler onEvent, std::string& error);
    bool running() const;
    // Ends the browser and removes its profile.
    void stop();

    using AnswerHandler = std::function<void(const DevToolsMessage&)>;

    // Sends a request and returns its id at once (-1 when the browser is gone). The answer goes to
    // `onAnswer` on the reader thread, or is dropped without one.
    int post(const std::string& method, const Json::Value& params = Json::Value(Json::objectValue),
             const std::string& sessionId = "", AnswerHandler onAnswer = nullptr);
    // Sends a request and waits up to `timeoutMs` for its answer; nullopt when it does not come.
    std::optional<DevToolsMessage> request(const std::string& method,
                                           const Json::Value& params = Json::Value(Json::objectValue),
                                           const std::string& sessionId = "", int timeoutMs = 5000);

private:
    int send(const std::string& method, const Json::Value& params, const std::string& sessionId, bool keep,
             AnswerHandler onAnswer);
    void readLoop();
    void closeFds();

    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::map<int, std::optional<DevToolsMessage>> waiting_;
    std::map<int, AnswerHandler> handlers_;
    int nextId_ = 1;
    bool alive_ = false;
    EventHandler onEvent_;

    std::mutex writeMutex_;
    pid_t pid_ = -1;
    int toBrowser_ = -1;
    int fromBrowser_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::string profile_;
    std::thread reader_;
};
