/*
 * Runs a headless browser as a child process and exchanges JSON messages with it over two pipes,
 * each message ended by a zero byte. start() makes a profile folder, forks the browser and starts
 * a reader thread; send() writes commands under rising ids, and readLoop() matches answers to them
 * or passes events on. mutex_ guards the bookkeeping shared with the reader, writeMutex_ keeps
 * written messages whole. stop() undoes whatever start() got done, so start() also uses it on
 * failure.
 */
#include "host/desktop/DevToolsPipe.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <json/writer.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace {

// The browser reads its commands from descriptor 3 and writes its messages to descriptor 4.
constexpr int kBrowserIn = 3;
constexpr int kBrowserOut = 4;

// A name with a slash is taken as a path and not searched for. Empty PATH entries are skipped:
// "/a::/b" tries /a, then /b.
std::string findProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0 ? program : "";
    }
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) {
            end = dirs.size();
        }
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        start = end + 1;
    }
    return "";
}

// A failed removal returns non-zero, which makes nftw stop the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) {
    return ::remove(path);
}

// Profiles are named after the process that made them, so that one left by a host that crashed can be
// told from a running host's.
constexpr const char* kProfilePrefix = "/tmp/tarvelo-browser-";

void removeOrphanedProfiles() {
    DIR* tmp = opendir("/tmp");
    if (!tmp) {
        return;
    }
    // Drops the five characters of "/tmp/", as readdir gives bare names.
    const std::string prefix = std::string(kProfilePrefix).substr(5);
    while (dirent* entry = readdir(tmp)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        char* end = nullptr;
        const long owner = std::strtol(name.c_str() + prefix.size(), &end, 10);
        // For a name going on with "4242-abc123" the owner is process 4242. Only ESRCH proves it
        // gone; a process of another user fails with EPERM and keeps its folder. Demanding a
        // positive number keeps kill() from addressing process groups.
        const bool gone =
            owner > 0 && *end == '-' && kill(static_cast<pid_t>(owner), 0) != 0 && errno == ESRCH;
        if (gone) {
            // Depth first, because a folder must be empty before it can be removed, and without
            // following symbolic links out of the profile.
            nftw(("/tmp/" + name).c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        }
    }
    closedir(tmp);
}

// Continues after partial writes. Other failures are swallowed, so a command that was lost shows
// only as a missing answer.
void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return;
        }
        done += static_cast<size_t>(n);
    }
}

}  // namespace

DevToolsPipe::~DevToolsPipe() {
    stop();
}

bool DevToolsPipe::start(const std::string& program, EventHandler onEvent, std::string& error) {
    stop();
    const std::string path = findProgram(program);
    if (path.empty()) {
        error = program + " is not installed";
        return false;
    }
    removeOrphanedProfiles();
    std::string pattern = std::string(kProfilePrefix) + std::to_string(getpid()) + "-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, terminated copy.
    std::vector<char> folder(pattern.begin(), pattern.end());
    folder.push_back('\0');
    if (!mkdtemp(folder.data())) {
        error = std::string("no profile folder: ") + std::strerror(errno);
        return false;
    }
    // Set as soon as the folder exists, so that a later failure's stop() removes it.
    profile_ = folder.data();
    int in[2];
    int out[2];
    int wake[2];
    // `in` carries commands to the browser, `out` its messages back, and `wake` lets stop()
    // interrupt the reader's poll. Close-on-exec keeps the original descriptors out of the
    // browser.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 || pipe2(wake, O_CLOEXEC) != 0) {
        error = std::string("no pipe: ") + std::strerror(errno);
        stop();
        return false;
    }
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    std::vector<std::string> args = {
        path,
        "--headless",
        "--remote-debugging-pipe",
        "--user-data-dir=" + profile_,
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-gpu",
        "--disable-extensions",
        "--disable-sync",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-default-apps",
        "--disable-breakpad",
        "--disable-crash-reporter",
        "--disable-features=Translate,MediaRouter,OptimizationHints,AutofillServerCommunication",
        "--metrics-recording-only",
        "--mute-audio",
        "--hide-scrollbars",
        "--autoplay-policy=no-user-gesture-required",
        // Pages reach loopback only: names resolve to nothing and every other address goes through a
        // proxy on a closed loopback port.
        "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE localhost , EXCLUDE 127.0.0.1",
        "--proxy-server=127.0.0.1:9",
        "--proxy-bypass-list=127.0.0.1;localhost;[::1]",
        "about:blank",
    };
    // The browser's own sandbox needs rights root does not have; as root it refuses to start without this.
    if (geteuid() == 0) {
        args.insert(args.begin() + 1, "--no-sandbox");
    }
    // Built before the fork, since the child may not allocate. The pointers lead into `args`,
    // which must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls that are safe between fork and exec.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // Covers a parent that died before the call above took effect.
        if (getppid() != parent) {
            _exit(127);
        }
        // The pipe ends may themselves be 3 or 4, and the first dup2 could then overwrite the
        // other one. Moving both to 10 or higher first avoids that, and dup2's results stay open
        // across exec.
        const int childIn = fcntl(in[0], F_DUPFD, 10);
        const int childOut = fcntl(out[1], F_DUPFD, 10);
        if (childIn < 0 || childOut < 0 || dup2(childIn, kBrowserIn) < 0 || dup2(childOut, kBrowserOut) < 0) {
            _exit(127);
        }
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        // A process group of its own lets stop() kill the browser's helpers along with it.
        setpgid(0, 0);
        execv(argv[0], argv.data());
        _exit(127);
    }
    // The parent must also give up the child's pipe ends: with out[1] still open here, readLoop()
    // would not see end of file when the browser exits.
    if (devNull >= 0) {
        ::close(devNull);
    }
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(out[0]);
        ::close(wake[0]);
        ::close(wake[1]);
        error = std::string("cannot start ") + program + ": " + std::strerror(errno);
        stop();
        return false;
    }
    {
        // All of this must be set before the reader starts and before the first request, as send()
        // refuses while alive_ is false.
        std::lock_guard<std::mutex> lock(mutex_);
        pid_ = pid;
        toBrowser_ = in[1];
        fromBrowser_ = out[0];
        wakeRead_ = wake[0];
        wakeWrite_ = wake[1];
        alive_ = true;
        onEvent_ = std::move(onEvent);
    }
    reader_ = std::thread([this] { readLoop(); });
    // Proves that the browser really talks on the pipe; any answer within 8 seconds will do, even
    // an error.
    if (!request("Browser.getVersion", Json::Value(Json::objectValue), "", 8000)) {
        error = program + " did not answer on its debugging pipe";
        stop();
        return false;
    }
    return true;
}

// Turns false once readLoop() ends, for example when the browser exits. The process and its
// profile still wait for stop().
bool DevToolsPipe::running() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return alive_;
}

// Must not be called from a handler: those run on the reader thread, which is joined here.
void DevToolsPipe::stop() {
    pid_t pid;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        pid = pid_;
        // Taken out under the lock, so a second stop() does not signal or wait for the same
        // process again.
        pid_ = -1;
    }
    if (pid > 0) {
        // Sent while alive_ is still true; closing the pipe afterwards gives the browser an end of
        // file as well.
        post("Browser.close");
        {
            std::lock_guard<std::mutex> lock(writeMutex_);
            if (toBrowser_ >= 0) {
                ::close(toBrowser_);
                toBrowser_ = -1;
            }
        }
        // A browser that does not leave on its own within a second is killed with its helpers.
        bool ended = false;
        // 100 tries of 10 ms make the second. The reader still runs meanwhile, so the browser is
        // not stuck on a full pipe.
        for (int i = 0; i < 100 && !ended; ++i) {
            ended = waitpid(pid, nullptr, WNOHANG) == pid;
            if (!ended) {
                usleep(10000);
            }
        }
        if (!ended) {
            // The group first, then the process itself in case it has not entered its group yet.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
    // The reader must have left before closeFds(), or it could poll descriptors that are closed or
    // already reused.
    if (wakeWrite_ >= 0) {
        writeAll(wakeWrite_, "x");
    }
    if (reader_.joinable()) {
        reader_.join();
    }
    closeFds();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        alive_ = false;
        onEvent_ = nullptr;
        // Requests still waiting find their slot gone and return nothing; handlers of unanswered
        // posts are dropped uncalled.
        waiting_.clear();
        handlers_.clear();
    }
    answered_.notify_all();
    if (!profile_.empty()) {
        nftw(profile_.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
        profile_.clear();
    }
}

void DevToolsPipe::closeFds() {
    std::lock_guard<std::mutex> lock(writeMutex_);
    for (int* fd : {&toBrowser_, &fromBrowser_, &wakeRead_, &wakeWrite_}) {
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
    }
}

// Returns the message's id, or -1 when the browser is not running. With `keep`, a slot is made for
// request() to wait on.
int DevToolsPipe::send(const std::string& method, const Json::Value& params, const std::string& sessionId,
                       bool keep, AnswerHandler onAnswer) {
    int id;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!alive_) {
            return -1;
        }
        id = nextId_++;
        // Registered before the write, because the answer may arrive before this function returns.
        if (keep) {
            waiting_[id] = std::nullopt;
        }
        if (onAnswer) {
            handlers_[id] = std::move(onAnswer);
        }
    }
    Json::Value message(Json::objectValue);
    message["id"] = id;
    message["method"] = method;
    message["params"] = params;
    if (!sessionId.empty()) {
        message["sessionId"] = sessionId;
    }
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    std::string text = Json::writeString(writer, message);
    text.push_back('\0');
    // mutex_ is already released here, so a write that blocks does not hold up the reader, which
    // needs that lock.
    std::lock_guard<std::mutex> lock(writeMutex_);
    if (toBrowser_ >= 0) {
        writeAll(toBrowser_, text);
    }
    return id;
}

int DevToolsPipe::post(const std::string& method, const Json::Value& params, const std::string& sessionId,
                       AnswerHandler onAnswer) {
    return send(method, params, sessionId, false, std::move(onAnswer));
}

// Must not be called from a handler: the reader thread would wait for an answer only it can
// deliver, until the timeout. Empty means timeout or a stopped browser; a refused command still
// returns a message, with `failed` set.
std::optional<DevToolsMessage> DevToolsPipe::request(const std::string& method, const Json::Value& params,
                                                     const std::string& sessionId, int timeoutMs) {
    const int id = send(method, params, sessionId, true, nullptr);
    if (id < 0) {
        return std::nullopt;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
        auto it = waiting_.find(id);
        return !alive_ || it == waiting_.end() || it->second.has_value();
    });
    std::optional<DevToolsMessage> answer;
    auto it = waiting_.find(id);
    if (it != waiting_.end()) {
        answer = std::move(it->second);
        // After a timeout this removes the slot, so a late answer is ignored.
        waiting_.erase(it);
    }
    return answer;
}

void DevToolsPipe::readLoop() {
    std::string buffer;
    char chunk[65536];
    for (;;) {
        pollfd fds[2] = {{fromBrowser_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Checked first, so a stop does not wait for messages still in the pipe.
        if (fds[1].revents) {
            break;
        }
        const ssize_t n = ::read(fromBrowser_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        buffer.append(chunk, static_cast<size_t>(n));
        size_t start = 0;
        // A read may hold several messages or part of one. With "A", zero, "Bc" in the buffer, A
        // is handled and "Bc" stays for the next read.
        for (size_t end; (end = buffer.find('\0', start)) != std::string::npos; start = end + 1) {
            DevToolsMessage message;
            if (!DevToolsMessage::parse(buffer.substr(start, end - start), message)) {
                continue;
            }
            if (message.isEvent()) {
                EventHandler handler;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Copied under the lock but called outside it, so that a handler can call
                    // post().
                    handler = onEvent_;
                }
                if (handler) {
                    handler(message);
                }
                continue;
            }
            AnswerHandler handler;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                auto h = handlers_.find(message.id);
                if (h != handlers_.end()) {
                    // Taken out before the call, so it runs at most once.
                    handler = std::move(h->second);
                    handlers_.erase(h);
                }
                auto it = waiting_.find(message.id);
                if (it != waiting_.end()) {
                    it->second = message;
                    answered_.notify_all();
                }
            }
            if (handler) {
                handler(message);
            }
        }
        buffer.erase(0, start);
        // Bounds what an unfinished message can pile up; exactly 64 MiB is still kept.
        if (buffer.size() > DevToolsMessage::kMaxBytes) {
            buffer.clear();
        }
    }
    // Wakes requests in progress, which would otherwise sit out their timeouts once the browser is
    // gone.
    std::lock_guard<std::mutex> lock(mutex_);
    alive_ = false;
    answered_.notify_all();
}
