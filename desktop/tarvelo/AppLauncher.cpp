#include "tarvelo/AppLauncher.h"

#include "engine/Files.h"
#include "engine/Stage.h"
#include "startup/AppDelegate.h"
#include "startup/LaunchLayer.h"
#include "tarvelo/DemoScene.h"

bool AppLauncher::start(std::string& error) {
    // The app needs its resource pack; a resources folder without the app's launch picture (a bare
    // folder, as the runner's own tests give) shows the engine demo instead.
    if (!eng::Files::instance()->resolve(LaunchLayer::kImage).empty()) {
        // The process-wide application object, as the phone's host keeps it.
        static AppDelegate app;
        if (!app.applicationDidFinishLaunching()) {
            error = "the app did not start";
            return false;
        }
        return true;
    }
    DemoScene* demo = DemoScene::create();
    if (!demo) {
        error = "the demo scene could not be made";
        return false;
    }
    eng::Stage::instance()->runFirst(demo);
    return true;
}
