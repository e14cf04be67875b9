#pragma once

#include "app/ScreenArgs.h"
#include "tarvelo/RunnerOptions.h"
#include "tarvelo/ScenarioTarget.h"

#include <functional>
#include <memory>
#include <string>

class DesktopHost;
class KeyboardRouter;
class MouseFingers;
class RunnerDisplay;
class WindowInput;

namespace eng {
class SceneRoot;
}

// The desktop runner: sets up the engine, the Linux host, the settings and a window or a headless
// renderer (RunnerDisplay), starts the app (AppLauncher) or a lone scene document, opens the screens
// --open names once the home is ready, then runs the scenario or, in a window without one, the real-time
// loop (events through WindowInput) until the window closes. One run per object; the process-wide
// engine and host state is reset when the run ends, so tests can run several in one process.
class DesktopRunner : public ScenarioTarget {
public:
    DesktopRunner();
    ~DesktopRunner() override;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // The exit status: 0 when the run ended normally, 1 when it failed (the reason in error()), 2 for
    // options or files it could not use before starting.
    int run(const RunnerOptions& options);
    const std::string& error() const { return error_; }
    // Makes the run's first scene instead of the app, the demo or --document, once the engine and the
    // host are set up; for tests that drive a scene of their own. A null scene fails the run.
    void setFirstScene(std::function<eng::SceneRoot*()> make) { firstScene_ = std::move(make); }

    // The defaults of the paths the options leave empty.
    static std::string defaultDataDir();
    static std::string defaultResourcesDir();

    // ScenarioTarget
    int windowWidth() const override { return options_.windowWidth; }
    int windowHeight() const override { return options_.windowHeight; }
    void simulate(int count) override;
    bool settle(double maxSeconds) override;
    void realtime(double seconds) override;
    void touch(Phase phase, const std::vector<std::pair<int, eng::P2>>& touches) override;
    bool hostCallback(const std::string& name, const std::vector<std::string>& args,
                      std::string& error) override;
    bool typeText(const std::string& text, std::string& error) override;
    bool keyboardDone(std::string& error) override;
    bool openScreen(const std::string& id, std::string& error) override;
    bool screenshot(const std::string& path, std::string& error) override;
    bool dump(const std::string& path, std::string& error) override;
    bool stopped() const override;

private:
    // Real-time frames for at most `maxSeconds`; with `untilIdle`, only until no request is busy.
    bool runInRealTime(double maxSeconds, bool untilIdle);
    bool setUp(std::string& error);
    // The test's scene, the lone document or the app (or its demo).
    bool startFirstScene(std::string& why);
    void tearDown();
    // One frame of `dt` seconds; in a window it is also drawn and shown.
    void step(float dt);
    void runWindowLoop();
    // Frames until the app's home has started its session; false when it has not within `maxSeconds`.
    bool waitForHome(double maxSeconds);
    // Requests on their way or pages still loading or undrawn.
    bool busy() const;
    static ScreenArgs argsFor(ScreenId id);
    // In a window, the screens of --open open on the first frame the home is ready.
    void openWaitingScreens();
    eng::P2 toWorld(const eng::P2& pixel) const;
    void saveWindowShot();

    RunnerOptions options_;
    std::string error_;
    std::shared_ptr<DesktopHost> host_;
    std::unique_ptr<RunnerDisplay> display_;
    std::unique_ptr<MouseFingers> mouse_;
    std::unique_ptr<KeyboardRouter> keyboard_;
    std::unique_ptr<WindowInput> input_;
    std::function<eng::SceneRoot*()> firstScene_;
    std::vector<std::string> waitingScreens_;
    int shots_ = 0;
};
