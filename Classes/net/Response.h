#pragma once

#include <string>
#include <vector>

namespace httphelper {

class Request;

// The outcome of one transfer. `status` stays -1 when the transfer never got an HTTP answer.
struct Response {
    std::string url;
    std::vector<char> body;
    std::vector<char> headers;  // the raw header block, every line ending in "\r\n"
    long status = -1;
    // The request that produced this response; not owned. Valid during a synchronous send and
    // inside worker-thread callbacks only.
    const Request* request = nullptr;
    std::string userData;
};

// The bytes of a body as text.
std::string charVectorToString(const std::vector<char>& bytes);

}  // namespace httphelper
