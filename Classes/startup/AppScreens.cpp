#include "startup/AppScreens.h"

#include "account/AccessControl.h"
#include "app/Navigator.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "home/HomeScene.h"
#include "webviews/EditTarveloLayer.h"
#include "webviews/MMOLayer.h"
#include "webviews/NativeWebViewScene.h"

namespace {

HomeScene* homeIn(eng::GraphNode* scene) {
    if (scene == nullptr) {
        return nullptr;
    }
    for (eng::GraphNode* child : scene->children()) {
        if (auto* home = dynamic_cast<HomeScene*>(child)) {
            return home;
        }
    }
    return nullptr;
}

// Back to the hub: the screens over it are popped; a feature that had replaced it (the online world, the
// minigames) is replaced by a new one.
bool openHome(const ScreenArgs&) {
    eng::Stage* stage = eng::Stage::instance();
    if (homeIn(stage->rootScene()) != nullptr) {
        stage->popToRoot();
        return true;
    }
    return Navigator::replace(HomeScene::create());
}

// The log-in is the home's own dialog, shown over the hub as the tap on its sign shows it.
bool openLogin(const ScreenArgs&) {
    HomeScene* home = AppScreens::home();
    if (home == nullptr) {
        return false;
    }
    eng::Stage::instance()->popToRoot();
    home->onSelectParallaxItem(HomeScene::kItemLogin);
    return true;
}

// The plain viewer over the running screen; an empty address opens nothing.
bool openWebPage(const ScreenArgs& args) {
    if (args.url.empty()) {
        return false;
    }
    NativeWebViewScene* viewer = NativeWebViewScene::create(args.url);
    if (viewer == nullptr) {
        return false;
    }
    eng::Stage::instance()->push(viewer->sceneWithTransition());
    return true;
}

// The online world and the house replace the scene; they come back with a new home.
bool openOnlineWorld(const ScreenArgs&) {
    MMOWorldLayer* world = MMOWorldLayer::create();
    return world != nullptr && Navigator::replace(world);
}

bool openHouse(const ScreenArgs&) {
    MMOHomeLayer* house = MMOHomeLayer::create();
    return house != nullptr && Navigator::replace(house);
}

// The avatar editor over the running screen (the profile shows it over itself); it takes itself away when
// it closes.
bool openAvatarEditor(const ScreenArgs&) {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    EditTarveloLayer* editor = scene != nullptr ? EditTarveloLayer::create() : nullptr;
    if (editor == nullptr) {
        return false;
    }
    scene->addChild(editor, 100);
    return true;
}

}  // namespace

void AppScreens::install() {
    Navigator* navigator = Navigator::sharedNavigator();
    AccessControl::installNavigationGate();
    navigator->registerScreen(ScreenId::Home, &openHome);
    navigator->registerScreen(ScreenId::Login, &openLogin);
    navigator->registerScreen(ScreenId::WebPage, &openWebPage);
    navigator->registerScreen(ScreenId::OnlineWorld, &openOnlineWorld);
    navigator->registerScreen(ScreenId::House, &openHouse);
    navigator->registerScreen(ScreenId::AvatarEditor, &openAvatarEditor);
}

HomeScene* AppScreens::home() {
    return homeIn(eng::Stage::instance()->rootScene());
}

bool AppScreens::homeReady() {
    HomeScene* hub = home();
    return hub != nullptr && hub->isReady();
}
