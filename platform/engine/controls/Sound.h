#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;
struct SDL_RWops;

namespace eng {

// Effects and background music over SDL2_mixer. Paths go through Files::resolve. Without an audio device
// the calls still succeed and simply play nothing; every call is recorded so that tests and headless runs
// can see what would have been heard. Drawing thread only.
class Sound {
public:
    enum class Op {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        PlayEffect,
        PauseEffects,
        ResumeEffects,
        StopEffects
    };
    struct Event {
        Op op;
        std::string path;  // as given by the caller
        bool loop = false;
        float pitch = 1.f;
        float pan = 0.f;
        float gain = 1.f;
    };

    static Sound* instance();

    // Stops any music first. False when the file cannot be found or decoded (nothing changes then).
    bool playMusic(const std::string& path, bool loop);
    // `release` also frees the decoded music.
    void stopMusic(bool release = true);
    void pauseMusic();
    void resumeMusic();
    bool musicPlaying() const;
    bool musicPaused() const;

    // Returns an effect id (> 0), or -1 when the file cannot be found or decoded. Pitch is recorded but
    // not applied (the mixer cannot resample on the fly); pan is -1 (left) .. 1 (right), gain 0 .. 1.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.f, float pan = 0.f,
                   float gain = 1.f);
    void pauseEffects();
    void resumeEffects();
    void stopEffects();
    // Frees a cached effect (stopping it first when it plays).
    void unloadEffect(const std::string& path);

    // Whether a real (or dummy) audio device is open; false means calls are silent.
    bool hasDevice();
    std::vector<Event> events() const;
    void clearEvents();
    // Stops everything, frees every sound and closes the device (the next call opens it again).
    void shutdown();

private:
    Sound() = default;
    ~Sound();
    bool ensureDevice();
    void record(Event e);
    Mix_Chunk* effectFor(const std::string& path);
    void freeMusic();

    mutable std::mutex mutex_;
    std::vector<Event> events_;
    bool tried_ = false;
    bool open_ = false;
    bool paused_ = false;
    _Mix_Music* music_ = nullptr;
    SDL_RWops* musicRw_ = nullptr;
    std::vector<unsigned char> musicBytes_;  // the decoder streams from this buffer
    std::map<std::string, Mix_Chunk*> effects_;
    int nextId_ = 0;
};

}  // namespace eng
