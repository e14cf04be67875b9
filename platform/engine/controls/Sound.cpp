/*
 * Plays music and effects through SDL_mixer and logs the accepted calls. Public methods that touch
 * shared state lock the mutex, and the private helpers rely on their caller holding it; the mutex
 * is not recursive, so a helper must not call a locking method. ensureDevice opens the device on
 * first need, and open_ guards mixer calls elsewhere. Music is a single stream reading from a
 * buffer kept here, while effects are decoded chunks cached by resolved path until unloadEffect or
 * shutdown.
 */
#include "engine/controls/Sound.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

namespace eng {

Sound* Sound::instance() {
    static Sound sound;
    return &sound;
}

Sound::~Sound() {
    shutdown();
}

// Tries once and remembers the outcome, so a machine without audio does not retry on every sound.
// Only shutdown clears tried_.
bool Sound::ensureDevice() {
    if (tried_) {
        return open_;
    }
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logf("Sound: no audio (%s); playing silently", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logf("Sound: no audio device (%s); playing silently", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    return true;
}

// Asking also opens the device if nothing has tried yet.
bool Sound::hasDevice() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ensureDevice();
}

void Sound::record(Event e) {
    events_.push_back(std::move(e));
}

bool Sound::playMusic(const std::string& path, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    Files* files = Files::instance();
    std::string full = files->resolve(path);
    if (full.empty()) {
        logf("Sound: music \"%s\" not found", path.c_str());
        return false;
    }
    if (ensureDevice()) {
        std::vector<unsigned char> bytes = files->readBytes(full);
        // The stream reads from bytes in place without copying them, so the buffer must outlive
        // the stream.
        SDL_RWops* rw =
            bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The stream is closed by us, not the mixer: it does not close it on every failure path.
        Mix_Music* next = rw ? Mix_LoadMUS_RW(rw, 0) : nullptr;
        if (!next) {
            if (rw) {
                SDL_RWclose(rw);
            }
            logf("Sound: cannot decode music \"%s\"", path.c_str());
            return false;
        }
        // The old music is released only now that the new one has loaded, so a failed load leaves
        // it playing.
        freeMusic();
        music_ = next;
        musicRw_ = rw;
        // Swapping hands over the same memory block, so the stream's pointer stays valid. A copy
        // would leave it pointing at memory freed on return.
        musicBytes_.swap(bytes);
        Mix_PlayMusic(music_, loop ? -1 : 1);
    }
    paused_ = false;
    record({Op::PlayMusic, path, loop});
    return true;
}

// The order matters: the music reads from the stream and the stream from the buffer, so they go in
// that order. Calling it with nothing loaded is harmless.
void Sound::freeMusic() {
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (musicRw_) {
        SDL_RWclose(musicRw_);
        musicRw_ = nullptr;
    }
    musicBytes_.clear();
}

void Sound::stopMusic(bool release) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_HaltMusic();
        if (release) {
            freeMusic();
        }
    }
    paused_ = false;
    record({Op::StopMusic, "", false});
}

void Sound::pauseMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_PauseMusic();
    }
    paused_ = true;
    record({Op::PauseMusic, "", false});
}

void Sound::resumeMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_ResumeMusic();
    }
    paused_ = false;
    record({Op::ResumeMusic, "", false});
}

bool Sound::musicPlaying() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Without a device this is false even after playMusic has returned true.
    return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

bool Sound::musicPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reports the last request rather than the mixer's state, so it also works when silent.
    return paused_;
}

// Returns null for an unreadable or undecodable file. Failures are not cached, so the next call
// tries again.
Mix_Chunk* Sound::effectFor(const std::string& full) {
    auto it = effects_.find(full);
    if (it != effects_.end()) {
        return it->second;
    }
    std::vector<unsigned char> bytes = Files::instance()->readBytes(full);
    SDL_RWops* rw =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) {
        SDL_RWclose(rw);  // effects are decoded whole
    }
    if (chunk) {
        effects_[full] = chunk;
    }
    return chunk;
}

int Sound::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string full = Files::instance()->resolve(path);
    if (full.empty()) {
        logf("Sound: effect \"%s\" not found", path.c_str());
        return -1;
    }
    if (ensureDevice()) {
        Mix_Chunk* chunk = effectFor(full);
        if (!chunk) {
            logf("Sound: cannot decode effect \"%s\"", path.c_str());
            return -1;
        }
        // Channel -1 takes a free one. The loop count here is extra repeats, so 0 plays once,
        // whereas Mix_PlayMusic above takes 1 for that.
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel >= 0) {
            float p = std::max(-1.f, std::min(1.f, pan));
            // Panning only lowers the far side: pan 0.5 gives left 127 and right 255, and pan 0
            // gives 255 for both.
            auto left = static_cast<Uint8>(255.f * std::min(1.f, 1.f - p));
            auto right = static_cast<Uint8>(255.f * std::min(1.f, 1.f + p));
            Mix_SetPanning(channel, left, right);
            float g = std::max(0.f, std::min(1.f, gain));
            // Volume stays with a channel, so it is set for each play to replace what an earlier
            // effect left there.
            Mix_Volume(channel, static_cast<int>(g * MIX_MAX_VOLUME));
        }
        // Every channel busy is not an error: the effect is just not heard.
    }
    record({Op::PlayEffect, path, loop, pitch, pan, gain});
    // The id is a running count, not a mixer channel, and is handed out even when nothing is
    // heard.
    return ++nextId_;
}

void Sound::pauseEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_Pause(-1);
    }
    record({Op::PauseEffects, "", false});
}

void Sound::resumeEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_Resume(-1);
    }
    record({Op::ResumeEffects, "", false});
}

void Sound::stopEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_HaltChannel(-1);
    }
    record({Op::StopEffects, "", false});
}

void Sound::unloadEffect(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = effects_.find(Files::instance()->resolve(path));
    if (it == effects_.end()) {
        return;
    }
    if (open_) {
        // A chunk must not be freed while a channel still mixes it.
        for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
            if (Mix_GetChunk(c) == it->second) {
                Mix_HaltChannel(c);
            }
        }
    }
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

std::vector<Sound::Event> Sound::events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller can read it after the lock is released.
    return events_;
}

void Sound::clearEvents() {
    std::lock_guard<std::mutex> lock(mutex_);
    events_.clear();
}

// Playback stops before the sounds are freed, and they are freed before the device closes. A
// second call does nothing more because open_ and tried_ are cleared; the destructor relies on
// this after an explicit shutdown. Recorded events are kept.
void Sound::shutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (open_) {
        Mix_HaltChannel(-1);
        freeMusic();
        for (auto& kv : effects_) {
            Mix_FreeChunk(kv.second);
        }
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    if (tried_ && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        // Nothing else of SDL is in use: let it free its per-thread state (error texts) too.
        SDL_Quit();
    }
    effects_.clear();
    open_ = false;
    tried_ = false;
    paused_ = false;
}

}  // namespace eng
