/*
 * Runs a Python HTTP service as a child process and drives it over loopback. The constructor
 * creates a temporary data directory, starts the server with pipes on its standard input and
 * output, and takes the port from its first output line. A failed start leaves port_ at 0, so
 * running() has to be checked before anything else is called. Control calls go through
 * httphelper::Request to paths below /__control, and the static helpers pick fields out of the
 * logged requests. The destructor stops the child before it removes the directory.
 */
#include "Classes/net/ServiceStandIn.h"

#include <fcntl.h>
#include <json/json.h>
#include <openssl/evp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "net/Request.h"

#ifndef TARVELO_SOURCE_DIR
#error "TARVELO_SOURCE_DIR must name the source tree"
#endif

ServiceStandIn::ServiceStandIn(const std::vector<std::string>& extraArgs) {
    char pattern[] = "/tmp/tarvelo-standin-XXXXXX";
    // mkdtemp writes the generated name over the X's, so the pattern has to be a writable array
    // and not a literal.
    if (mkdtemp(pattern) == nullptr) {
        return;
    }
    dataDir_ = pattern;
    // Close-on-exec, so a second server started by the same test process does not inherit the first
    // one's stdin and keep it from seeing end-of-file.
    int in[2];
    int out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> args = {
        "python3", std::string(TARVELO_SOURCE_DIR) + "/service/tarvelo_service.py", "--port", "0", "--data",
        dataDir_};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    // argv borrows the character buffers of args, so args must not change between here and execvp.
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // Descriptors made by dup2 do not inherit close-on-exec, so these two survive execvp
        // although the pipes were opened with that flag.
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        execvp(argv[0], argv.data());
        // _exit skips exit handlers and the flushing of stdio buffers, both of which the child
        // inherited from the test process.
        _exit(127);
    }
    // The parent has to give up the child's ends. If it kept out[1] open, read() below would not
    // report end-of-file when the server dies early.
    close(in[0]);
    close(out[1]);
    stdinFd_ = in[1];
    if (pid_ < 0) {
        close(out[0]);
        return;
    }
    // The first line names the port; a server that does not start within the bound leaves port_ 0.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The line may arrive in pieces, so chunks are appended until a newline shows up. The 100 ms
    // poll lets the deadline be checked even if the server stays silent.
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) {
            continue;
        }
        char chunk[128];
        const ssize_t n = read(out[0], chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        line.append(chunk, static_cast<size_t>(n));
    }
    close(out[0]);
    int port = 0;
    // "LISTENING 40123" sets the port to 40123; text that does not match leaves it at 0.
    if (std::sscanf(line.c_str(), "LISTENING %d", &port) == 1) {
        port_ = port;
    }
}

ServiceStandIn::~ServiceStandIn() {
    // End-of-file on its input already tells the server to stop; the signal below comes on top of
    // that.
    if (stdinFd_ >= 0) {
        close(stdinFd_);
    }
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // waitpid with WNOHANG returns 0 while the child is running. Reaping it here also means
        // that it no longer writes into the directory removed below.
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid_, SIGKILL);  // a server stuck in its shutdown must not hang the test
                waitpid(pid_, &status, 0);
                break;
            }
            usleep(2000);
        }
    }
    if (!dataDir_.empty()) {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
}

std::string ServiceStandIn::base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

namespace {

// Succeeds when the service answers 200 and, if `answer` is given, the body also parses as JSON.
bool control(const std::string& url, int method, const std::string& body, Json::Value* answer) {
    httphelper::Request request;
    if (!request.init(url, {"Content-Type: application/json"}, 5, method, body, false)) {
        return false;
    }
    httphelper::Response response;
    if (!request.send(response)) {
        return false;
    }
    if (answer == nullptr) {
        return true;
    }
    Json::CharReaderBuilder builder;
    std::string errors;
    const std::string text(response.body.begin(), response.body.end());
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    return reader->parse(text.data(), text.data() + text.size(), answer, &errors);
}

}  // namespace

bool ServiceStandIn::fault(const Json::Value& spec) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return control(base() + "/__control/fault", httphelper::Request::kMethodPost,
                   Json::writeString(writer, spec), nullptr);
}

bool ServiceStandIn::reset() {
    return control(base() + "/__control/reset", httphelper::Request::kMethodPost, "{}", nullptr);
}

Json::Value ServiceStandIn::requests() {
    Json::Value answer;
    if (!control(base() + "/__control/requests", httphelper::Request::kMethodGet, "", &answer)) {
        return Json::Value();
    }
    return answer;
}

Json::Value ServiceStandIn::lastRequest(const std::string& pathPrefix) {
    const Json::Value all = requests();
    if (!all.isArray()) {
        return Json::Value();
    }
    // The index is signed so that the countdown can pass zero and end; an empty log starts at -1
    // and skips the loop.
    for (int i = static_cast<int>(all.size()) - 1; i >= 0; --i) {
        const std::string path = all[i]["path"].asString();
        if (path.compare(0, pathPrefix.size(), pathPrefix) == 0) {
            return all[i];
        }
    }
    return Json::Value();
}

std::string ServiceStandIn::body(const Json::Value& request) {
    const std::string encoded = request["body"].asString();
    if (encoded.empty()) {
        return std::string();
    }
    std::vector<unsigned char> decoded(encoded.size());
    const int length = EVP_DecodeBlock(decoded.data(), reinterpret_cast<const unsigned char*>(encoded.data()),
                                       static_cast<int>(encoded.size()));
    // Malformed base64 gives an empty string, which a caller cannot tell from an empty body.
    if (length < 0) {
        return std::string();
    }
    std::size_t size = static_cast<std::size_t>(length);
    // EVP_DecodeBlock counts the padding as zero bytes.
    for (std::size_t i = encoded.size(); i > 0 && encoded[i - 1] == '='; --i) {
        --size;
    }
    return std::string(reinterpret_cast<const char*>(decoded.data()), size);
}

std::string ServiceStandIn::header(const Json::Value& request, const std::string& name, bool* found) {
    if (found != nullptr) {
        *found = false;
    }
    for (const Json::Value& pair : request["headers"]) {
        // Headers are logged as a list of name and value pairs; entries of another shape are
        // passed over.
        if (pair.isArray() && pair.size() == 2 && strcasecmp(pair[0].asCString(), name.c_str()) == 0) {
            if (found != nullptr) {
                *found = true;
            }
            return pair[1].asString();
        }
    }
    return std::string();
}
