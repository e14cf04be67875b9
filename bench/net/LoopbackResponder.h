#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A minimal HTTP/1.1 server on 127.0.0.1 inside the benchmark's own process: every request, on
// keep-alive connections, gets "200 ok" after a set delay that stands for the network's latency.
// One thread per connection, so that concurrent transfers wait only for the delay, never for the
// server (a single-threaded stand-in would measure itself).
class LoopbackResponder {
public:
    LoopbackResponder();
    ~LoopbackResponder();
    LoopbackResponder(const LoopbackResponder&) = delete;
    LoopbackResponder& operator=(const LoopbackResponder&) = delete;

    bool running() const { return listener_ >= 0; }
    // "http://127.0.0.1:<port>"
    std::string base() const;
    void setLatencyMilliseconds(int milliseconds) { latencyMilliseconds_ = milliseconds; }
    // Connections accepted so far (a measure of reuse).
    int acceptedConnections() const { return accepted_; }

private:
    void acceptLoop();
    void serve(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> latencyMilliseconds_{0};
    std::atomic<int> accepted_{0};
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::mutex connectionsMutex_;
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
};
