#include "tarvelo/AppLauncher.h"

#include "engine/Stage.h"
#include "tarvelo/DemoScene.h"

bool AppLauncher::start(std::string& error) {
    DemoScene* demo = DemoScene::create();
    if (!demo) {
        error = "the demo scene could not be made";
        return false;
    }
    eng::Stage::instance()->runFirst(demo);
    return true;
}
