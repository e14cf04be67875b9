#include "startup/AppScreens.h"

#include "account/AccessControl.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/Navigator.h"
#include "comics/ComicsGalleryScene.h"
#include "comics_creator/ComicsCreatorLayer.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "home/HomeScene.h"
#include "storage/UserComicsDAO.h"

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

// A new comic, or the stored comic args.itemId of the session; a comic that is missing or cannot be
// read opens nothing.
bool openComicsCreator(const ScreenArgs& args) {
    if (args.itemId < 0) {
        // A full store would refuse the comic only at its save, after the child made it.
        if (!comicscreatorv2::ComicsCreatorLayer::hasRoomForNewComic()) {
            comicscreatorv2::ComicsCreatorLayer::showComicsLimitMessage(args.origin);
            return true;
        }
        return Navigator::push(comicscreatorv2::ComicsCreatorLayer::create());
    }
    Session* session = SessionManager::instance()->currentSession();
    UserComicsDAO* dao = session != nullptr ? session->userComicsDao() : nullptr;
    if (dao == nullptr) {
        return false;
    }
    const UserComicDTO comic = dao->getComic(args.itemId);
    if (comic.created != args.itemId) {
        return false;
    }
    return Navigator::push(comicscreatorv2::ComicsCreatorLayer::create(comic));
}

bool openComicsGallery(const ScreenArgs&) {
    return Navigator::push(ComicsGalleryScene::create());
}

}  // namespace

void AppScreens::install() {
    Navigator* navigator = Navigator::sharedNavigator();
    AccessControl::installNavigationGate();
    navigator->registerScreen(ScreenId::Home, &openHome);
    navigator->registerScreen(ScreenId::Login, &openLogin);
    navigator->registerScreen(ScreenId::ComicsGallery, &openComicsGallery);
    navigator->registerScreen(ScreenId::ComicsCreator, &openComicsCreator);
}

HomeScene* AppScreens::home() {
    return homeIn(eng::Stage::instance()->rootScene());
}

bool AppScreens::homeReady() {
    HomeScene* hub = home();
    return hub != nullptr && hub->isReady();
}
