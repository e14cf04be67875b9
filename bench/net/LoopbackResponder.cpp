/*
 * Answers HTTP requests on a loopback port with one fixed response after an adjustable delay. The
 * constructor binds the port and starts the accepting thread, which gives each connection a thread
 * of its own; that thread reads a request, waits, answers and repeats until the peer closes or a
 * send fails. The accepting thread and the destructor share the lists of connections and threads
 * under connectionsMutex_. The destructor joins the accepting thread first, so neither list can
 * grow while it wakes and joins the rest.
 */
#include "LoopbackResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// The body must stay as long as Content-Length says, or a keep-alive client would misread where
// the next answer starts.
const char kAnswer[] = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";

// The value of Content-Length in a header block, 0 when there is none.
size_t contentLength(const std::string& head) {
    // The leading line break ties the match to the start of a header, so X-Content-Length is
    // passed over.
    const char* name = "\r\ncontent-length:";
    const size_t nameLength = std::strlen(name);
    for (size_t i = 0; i + nameLength <= head.size(); ++i) {
        if (strncasecmp(head.c_str() + i, name, nameLength) == 0) {
            return static_cast<size_t>(std::strtoul(head.c_str() + i + nameLength, nullptr, 10));
        }
    }
    return 0;
}

// send may take only part of the data, so the rest is retried; MSG_NOSIGNAL turns a closed peer
// into an error instead of a SIGPIPE that would end the process.
bool sendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

LoopbackResponder::LoopbackResponder() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return;
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 128) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return;
    }
    port_ = ntohs(address.sin_port);
    // Set before the thread starts, because acceptLoop reads it without a lock.
    listener_ = fd;
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackResponder::~LoopbackResponder() {
    if (listener_ < 0) {
        return;
    }
    // Set before the shutdown: accept then fails, and the loop returns only if it sees the flag.
    stopping_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    ::close(listener_);
    std::vector<std::thread> servers;
    {
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        for (int connection : connections_) {
            ::shutdown(connection, SHUT_RDWR);
        }
        // Swapped out so that the joins run without holding the mutex.
        servers.swap(servers_);
    }
    for (std::thread& server : servers) {
        server.join();
    }
    // Closed only here, after their threads ended, so that no descriptor number is reused while
    // a thread may still use it.
    for (int connection : connections_) {
        ::close(connection);
    }
}

std::string LoopbackResponder::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void LoopbackResponder::acceptLoop() {
    for (;;) {
        int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) {
            if (stopping_) {
                return;
            }
            continue;
        }
        int yes = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
        ++accepted_;
        std::lock_guard<std::mutex> lock(connectionsMutex_);
        connections_.push_back(connection);
        servers_.emplace_back([this, connection] { serve(connection); });
    }
}

// Ends when the peer closes; the descriptor is closed by the destructor.
void LoopbackResponder::serve(int connection) {
    std::string pending;
    char buffer[4096];
    for (;;) {
        size_t end = pending.find("\r\n\r\n");
        while (end == std::string::npos) {
            ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return;
            }
            pending.append(buffer, static_cast<size_t>(got));
            end = pending.find("\r\n\r\n");
        }
        // With the blank line found at 100 and a Content-Length of 5, the request ends at 100 + 4
        // + 5 = 109.
        const size_t total = end + 4 + contentLength(pending.substr(0, end + 2));
        while (pending.size() < total) {
            ssize_t got = ::recv(connection, buffer, sizeof(buffer), 0);
            if (got <= 0) {
                return;
            }
            pending.append(buffer, static_cast<size_t>(got));
        }
        // Bytes of a following request that arrived early stay for the next round.
        pending.erase(0, total);
        const int latency = latencyMilliseconds_;
        if (latency > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(latency));
        }
        if (!sendAll(connection, kAnswer, sizeof(kAnswer) - 1)) {
            return;
        }
    }
}
