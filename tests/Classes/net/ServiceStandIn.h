#pragma once

#include <json/value.h>
#include <sys/types.h>

#include <string>
#include <vector>

// Runs the loopback service stand-in for one test: started on a free port with a fresh data
// directory, stopped (and its directory removed) when the object goes away. Its standard input is a
// pipe held open by this object, so the server also stops if the test process dies.
class ServiceStandIn {
public:
    explicit ServiceStandIn(const std::vector<std::string>& extraArgs = {});
    ~ServiceStandIn();
    ServiceStandIn(const ServiceStandIn&) = delete;
    ServiceStandIn& operator=(const ServiceStandIn&) = delete;

    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    std::string base() const;  // "http://127.0.0.1:<port>"
    const std::string& dataDir() const { return dataDir_; }

    // The control interface.
    bool fault(const Json::Value& spec);
    bool reset();
    // The requests received so far, oldest first; null on failure.
    Json::Value requests();
    // The last received request whose path starts with `pathPrefix`; null when none.
    Json::Value lastRequest(const std::string& pathPrefix);

    // Fields of one logged request.
    static std::string body(const Json::Value& request);
    // The first header of that name (any case); `found` tells whether there was one.
    static std::string header(const Json::Value& request, const std::string& name, bool* found = nullptr);

private:
    pid_t pid_ = -1;
    int stdinFd_ = -1;
    int port_ = 0;
    std::string dataDir_;
};
