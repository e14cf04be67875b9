/*
 * Plays one network stream at a time through a GStreamer playbin and reports what happens to it as
 * host callbacks. play() builds the pipeline and starts a watcher thread, which reads the
 * pipeline's bus and hands the events to emit(). mutex_ guards the pipeline and the thread handle
 * for callers, while the watcher works on the pointer it was given and does not take the lock
 * itself. That is why stopLocked() can join the watcher with the lock held.
 */
#include "host/desktop/DesktopRadio.h"

#include <gst/gst.h>

#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "host/desktop/HostLog.h"

namespace {

// GStreamer must be initialised before its other calls. call_once makes concurrent first callers
// wait until that is done.
void initOnce() {
    static std::once_flag once;
    std::call_once(once, [] { gst_init(nullptr, nullptr); });
}

// The longest watch() sleeps before it looks at quit_ again, so stop() may wait about 100 ms, plus
// any callback still running.
constexpr GstClockTime kPollInterval = 100 * GST_MSECOND;

}  // namespace

DesktopRadio::DesktopRadio(HostLog& log, bool audioOutput) : log_(log), audioOutput_(audioOutput) {}

DesktopRadio::~DesktopRadio() {
    stop();
}

bool DesktopRadio::play(const std::string& url) {
    initOnce();
    std::lock_guard<std::mutex> lock(mutex_);
    // The old stream ends here even when the new player then cannot be made.
    stopLocked();
    GstElement* pipeline = gst_element_factory_make("playbin", nullptr);
    GstElement* sink = gst_element_factory_make(audioOutput_ ? "autoaudiosink" : "fakesink", nullptr);
    if (pipeline == nullptr || sink == nullptr) {
        if (pipeline != nullptr) {
            gst_object_unref(pipeline);
        }
        if (sink != nullptr) {
            gst_object_unref(sink);
        }
        log_.note(HostClasses::kRadioPlayer, "play", "GStreamer has no playbin or audio sink", Json::Value());
        emit("nativeOnLoadError");
        return false;
    }
    if (!audioOutput_) {
        // Clocked, so a headless run takes the stream at the speed it is played.
        g_object_set(sink, "sync", TRUE, nullptr);
    }
    // Pictures in the stream are discarded instead of opening a video window.
    GstElement* noVideo = gst_element_factory_make("fakesink", nullptr);
    g_object_set(pipeline, "uri", url.c_str(), "audio-sink", sink, nullptr);
    if (noVideo != nullptr) {
        g_object_set(pipeline, "video-sink", noVideo, nullptr);
    }
    pipeline_ = pipeline;
    // stopLocked() has just set this to true; the new watcher would leave at its first check if it
    // were not reset before the thread starts.
    quit_ = false;
    gst_element_set_state(pipeline_, GST_STATE_PLAYING);
    watcher_ = std::thread(&DesktopRadio::watch, this, pipeline_);
    return true;
}

void DesktopRadio::stop() {
    std::lock_guard<std::mutex> lock(mutex_);
    stopLocked();
}

// Needs mutex_ held. The watcher is joined before the pipeline goes to NULL, because until then it
// may still set the pipeline's state or read its bus.
void DesktopRadio::stopLocked() {
    quit_ = true;
    if (watcher_.joinable()) {
        watcher_.join();
    }
    if (pipeline_ != nullptr) {
        gst_element_set_state(pipeline_, GST_STATE_NULL);
        gst_object_unref(pipeline_);
        pipeline_ = nullptr;
    }
}

bool DesktopRadio::playing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pipeline_ != nullptr;
}

// Runs on the watcher thread, or on play()'s caller with mutex_ held when the player cannot be
// made. A callback must therefore not call play() or stop() directly: the watcher cannot join
// itself and the mutex is not recursive.
void DesktopRadio::emit(const char* callback, const std::string* text) {
    HostCallbacks* callbacks = HostCallbacks::sharedInstance();
    const std::string name(callback);
    log_.callback(HostClasses::kRadioPlayer, name,
                  text ? HostLog::list({*text}) : Json::Value(Json::arrayValue));
    if (name == "nativeOnReadyToPlay") {
        callbacks->nativeOnReadyToPlay();
    } else if (name == "nativeOnBufferingBegan") {
        callbacks->nativeOnBufferingBegan();
    } else if (name == "nativeOnBufferingEnded") {
        callbacks->nativeOnBufferingEnded();
    } else if (name == "nativeOnMetadataReceived" && text != nullptr) {
        callbacks->nativeOnMetadataReceived(*text);
    } else if (name == "nativeOnLoadError") {
        callbacks->nativeOnLoadError();
    }
}

void DesktopRadio::watch(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    bool buffering = false;
    bool ready = false;
    bool ended = false;
    std::string title;
    while (!quit_ && !ended) {
        // Null means the interval passed without a message; the loop then checks quit_ again.
        GstMessage* message = gst_bus_timed_pop(bus, kPollInterval);
        if (message == nullptr) {
            continue;
        }
        switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_BUFFERING: {
                gint percent = 100;
                gst_message_parse_buffering(message, &percent);
                // The flag gives one callback per dip: levels 40, 70, 100 report began at 40,
                // nothing at 70 and ended at 100.
                if (percent < 100 && !buffering) {
                    buffering = true;
                    gst_element_set_state(pipeline, GST_STATE_PAUSED);
                    emit("nativeOnBufferingBegan");
                } else if (percent >= 100 && buffering) {
                    buffering = false;
                    gst_element_set_state(pipeline, GST_STATE_PLAYING);
                    emit("nativeOnBufferingEnded");
                }
                break;
            }
            case GST_MESSAGE_STATE_CHANGED:
                // The elements inside the playbin post their state changes too; only the
                // pipeline's own count. `ready` stays set, so resuming after buffering does not
                // report ready again.
                if (GST_MESSAGE_SRC(message) == GST_OBJECT(pipeline)) {
                    GstState previous, current, pending;
                    gst_message_parse_state_changed(message, &previous, &current, &pending);
                    if (current == GST_STATE_PLAYING && !ready) {
                        ready = true;
                        emit("nativeOnReadyToPlay");
                    }
                }
                break;
            case GST_MESSAGE_TAG: {
                GstTagList* tags = nullptr;
                gst_message_parse_tag(message, &tags);
                gchar* value = nullptr;
                // The string is a copy that must be freed. As `title` starts empty, an empty first
                // title is not reported.
                if (tags != nullptr && gst_tag_list_get_string(tags, GST_TAG_TITLE, &value) &&
                    value != nullptr) {
                    if (title != value) {
                        title = value;
                        emit("nativeOnMetadataReceived", &title);
                    }
                    g_free(value);
                }
                if (tags != nullptr) {
                    gst_tag_list_unref(tags);
                }
                break;
            }
            case GST_MESSAGE_ERROR:
            case GST_MESSAGE_EOS: {
                std::string why = "the stream ended";
                if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
                    GError* error = nullptr;
                    gst_message_parse_error(message, &error, nullptr);
                    why = error != nullptr && error->message != nullptr ? error->message : "error";
                    g_clear_error(&error);
                }
                Json::Value args(Json::arrayValue);
                log_.note(HostClasses::kRadioPlayer, "play", why, args);
                emit("nativeOnLoadError");
                // Ends the loop, so this thread reports one load error at most; the pipeline
                // itself is left for stopLocked().
                ended = true;
                break;
            }
            default:
                break;
        }
        gst_message_unref(message);
    }
    gst_object_unref(bus);
}
