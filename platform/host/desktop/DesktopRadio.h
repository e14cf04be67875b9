#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

class HostLog;
typedef struct _GstElement GstElement;

// The desktop's stream player, real: GStreamer's playbin plays the stream address, into the default
// audio output or, without one (headless runs, tests), into a clocked fake sink, so the stream is still
// fetched and decoded at its own pace and every event still comes. Its bus is read on a thread of its
// own, which turns the player's events into the radio callbacks (logged to the host log):
//   [x] buffering began / ended (the network queue below / back at 100 %; the player pauses meanwhile)
//   [x] ready to play (the first time the stream reaches the playing state)
//   [x] stream titles (ICY metadata through the title tag, each new title once)
//   [x] load errors (an error of any element, or the end of a stream that should not end)
// play() and stop() may be called from any thread; each play() replaces the stream that was playing.
class DesktopRadio {
public:
    DesktopRadio(HostLog& log, bool audioOutput);
    ~DesktopRadio();
    DesktopRadio(const DesktopRadio&) = delete;
    DesktopRadio& operator=(const DesktopRadio&) = delete;

    // False when the player could not be made (the error is reported as a load error too).
    bool play(const std::string& url);
    void stop();
    bool playing() const;

private:
    void watch(GstElement* pipeline);
    void emit(const char* callback, const std::string* text = nullptr);
    void stopLocked();

    HostLog& log_;
    const bool audioOutput_;
    mutable std::mutex mutex_;
    GstElement* pipeline_ = nullptr;
    std::thread watcher_;
    std::atomic<bool> quit_{false};
};
