#pragma once

#include "engine/Files.h"
#include "engine/HeadlessLoop.h"
#include "engine/InputRouter.h"
#include "engine/Prefs.h"
#include "engine/ReleasePool.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <string>

namespace eng {
namespace test {

// A unique temporary directory, removed with its contents on destruction.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        path_ = (std::filesystem::temp_directory_path() /
                 ("tarvelo-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Test driver for the engine: a clean stage under a simulated clock, a first scene, a private writable
// directory, frame stepping and scripted touches. The stage is reset again on destruction.
class Loop {
public:
    explicit Loop(float dt = 1.f / 60.f, Sz frame = Sz(1024.f, 768.f)) : loop_(dt) {
        Stage* stage = Stage::instance();
        stage->reset();
        stage->viewport()->setFrameSize(frame);
        stage->viewport()->setDesign(Sz(1024.f, 768.f), Viewport::Fit::FixedHeight);
        Files::instance()->setWritableDir(dir_.path());
        Prefs::instance()->setFile(dir_.file("UserDefault.json"));
    }
    ~Loop() {
        Stage::instance()->reset();
        ReleasePool::current().drain();
    }
    Loop(const Loop&) = delete;
    Loop& operator=(const Loop&) = delete;

    Stage* stage() const { return Stage::instance(); }
    float dt() const { return loop_.dt(); }
    const TempDir& dir() const { return dir_; }

    // Runs a fresh empty scene as the first scene and steps one frame so that it is entered.
    SceneRoot* start() {
        SceneRoot* s = SceneRoot::create();
        stage()->runFirst(s);
        frames(1);
        return s;
    }
    int frames(int n) { return loop_.frames(n); }
    int seconds(double s) { return loop_.seconds(s); }
    bool until(const std::function<bool()>& pred, int maxFrames) { return loop_.until(pred, maxFrames); }

    // Each touch step is delivered in the next frame.
    void down(int id, P2 p) { touch(id, PointerEvent::Phase::Began, p); }
    void move(int id, P2 p) { touch(id, PointerEvent::Phase::Moved, p); }
    void up(int id, P2 p) { touch(id, PointerEvent::Phase::Ended, p); }
    void cancel(int id, P2 p) { touch(id, PointerEvent::Phase::Cancelled, p); }
    void tap(int id, P2 p) {
        down(id, p);
        up(id, p);
    }

private:
    void touch(int id, PointerEvent::Phase phase, P2 p) {
        stage()->input()->inject(id, phase, p);
        frames(1);
    }

    TempDir dir_;
    HeadlessLoop loop_;
};

}  // namespace test
}  // namespace eng
