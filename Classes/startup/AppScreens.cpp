#include "startup/AppScreens.h"

#include "account/AccessControl.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/BaseLayer.h"
#include "app/FrameServices.h"
#include "app/Navigator.h"
#include "comics/ComicsGalleryScene.h"
#include "comics/LastComicsLayer.h"
#include "comics_creator/ComicsCreatorLayer.h"
#include "comics_creator/ComicsStore.h"
#include "economy/catalog/CatalogScene.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "home/HomeScene.h"
#include "media/EBooksDialog.h"
#include "media/PicturesGalleryScene.h"
#include "media/RadioLayer.h"
#include "media/WallpapersGalleryScene.h"
#include "minigames/MinigamesMenuTransitionLayer.h"
#include "profile/AboutLayer.h"
#include "profile/NewsHandler.h"
#include "profile/ProfileScene.h"
#include "profile/SettingsDialog.h"
#include "social/FriendsScene.h"
#include "social/MessagesListScene.h"
#include "startup/WebPageParentalGate.h"
#include "storage/UserComicsDAO.h"
#include "tools/TarviToolsScene.h"
#include "ui/Dialog.h"
#include "ui/DialogDelegate.h"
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

bool openFriends(const ScreenArgs&) {
    return Navigator::push(FriendsScene::create());
}

bool openMessages(const ScreenArgs&) {
    return Navigator::push(MessagesListScene::create());
}

bool openProfile(const ScreenArgs&) {
    return Navigator::push(ProfileScene::create());
}

// The screen layer of the running scene: what asks when nobody says who asks (the runner's `open`).
eng::GraphNode* runningScreen() {
    eng::SceneRoot* running = eng::Stage::instance()->running();
    if (running == nullptr) {
        return nullptr;
    }
    for (eng::GraphNode* child : running->children()) {
        if (dynamic_cast<BaseLayer*>(child) != nullptr) {
            return child;
        }
    }
    return nullptr;
}

// Shows a dialog over the screen that asks (over the running screen when none does); a screen that
// hears dialogs hears this one too, so that its native views keep out of the way.
bool showOverAskingScreen(Dialog* dialog, const ScreenArgs& args) {
    if (dialog == nullptr) {
        return false;
    }
    eng::GraphNode* origin = args.origin != nullptr ? args.origin : runningScreen();
    if (auto* delegate = dynamic_cast<DialogDelegate*>(origin)) {
        dialog->setDelegate(delegate);
    }
    if (origin != nullptr) {
        dialog->show(origin);
    } else {
        dialog->show();
    }
    return true;
}

// The settings are a dialog over the screen that asks.
bool openSettings(const ScreenArgs& args) {
    return showOverAskingScreen(SettingsDialog::create(), args);
}

// The exclusive catalogue, pushed over whatever screen asked for it.
bool openCatalogue(const ScreenArgs&) {
    return Navigator::push(CatalogScene::create());
}

// The minigames replace the scene, after their intro; leaving them comes back with a new home.
bool openMinigames(const ScreenArgs&) {
    return Navigator::replace(MinigamesMenuTransitionLayer::create(true));
}

bool openTools(const ScreenArgs&) {
    return Navigator::push(TarviToolsScene::create());
}

// The radio is a panel on the overlay, not a screen: opening it plays and pulls it out.
bool openRadio(const ScreenArgs&) {
    RadioPanel* radio = FrameServices::radioPanel();
    if (radio == nullptr) {
        return false;
    }
    radio->playAndOpen();
    return true;
}

// The news check: new announcement pictures show over whatever runs when they have arrived.
bool openNews(const ScreenArgs&) {
    NewsHandler::getInstance()->handle();
    return true;
}

bool openCredits(const ScreenArgs&) {
    return Navigator::push(AboutLayer::create());
}

// A new comic, or the stored comic args.itemId of the session; a comic that is missing or cannot be
// read opens nothing.
bool openComicsCreator(const ScreenArgs& args) {
    if (args.itemId < 0) {
        // A full store would refuse the comic only at its save, after the child made it.
        if (!comicscreatorv2::ComicsStore::hasRoomForNewComic()) {
            comicscreatorv2::ComicsStore::showLimitMessage(args.origin);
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

// The plain viewer over the running screen, behind the parental gate when the settings ask for it; an
// empty address opens nothing.
bool openWebPage(const ScreenArgs& args) {
    if (args.url.empty()) {
        return false;
    }
    NativeWebViewScene* viewer = NativeWebViewScene::create(args.url);
    if (viewer == nullptr) {
        return false;
    }
    viewer->setParentalGate(&WebPageParentalGate::run);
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

// The avatar editor over the screen that asks (the profile shows it over itself), else over the running
// scene; it takes itself away when it closes and tells the asking screen whether the avatar changed.
bool openAvatarEditor(const ScreenArgs& args) {
    eng::GraphNode* parent = args.origin;
    if (parent == nullptr) {
        parent = eng::Stage::instance()->running();
    }
    EditTarveloLayer* editor = parent != nullptr ? EditTarveloLayer::create() : nullptr;
    if (editor == nullptr) {
        return false;
    }
    editor->setOnFinish(args.onClosed);
    parent->addChild(editor, 100);
    return true;
}

// --- the galleries, the e-books page and the daily comic ---

bool openWallpapers(const ScreenArgs&) {
    return Navigator::push(WallpapersGalleryScene::create());
}

bool openPictures(const ScreenArgs&) {
    return Navigator::push(PicturesGalleryScene::create());
}

// The e-books page is a dialog over the screen that asks.
bool openEbooks(const ScreenArgs& args) {
    return showOverAskingScreen(EBooksDialog::create(), args);
}

// The daily comic is a panel over the running scene; it takes itself away when it closes.
bool openDailyComic(const ScreenArgs&) {
    eng::GraphNode* parent = eng::Stage::instance()->running();
    LastComicsLayer* panel = parent != nullptr ? LastComicsLayer::create() : nullptr;
    if (panel == nullptr) {
        return false;
    }
    parent->addChild(panel, 90);
    return true;
}

}  // namespace

void AppScreens::installRadioPanel() {
    eng::GraphNode* overlay = FrameServices::overlayNode();
    RadioLayer* radio = RadioLayer::sharedInstance();
    if (overlay == nullptr || radio == nullptr) {
        return;
    }
    if (radio->parent() != overlay) {
        // Above the running scene's world, below the dialogs the overlay shows later.
        overlay->addChild(radio, kRadioPanelZ);
    }
    radio->placeAtRightEdge(overlay->contentSize().w);
    FrameServices::setRadioPanel(radio);
}

void AppScreens::install() {
    Navigator* navigator = Navigator::sharedNavigator();
    AccessControl::installNavigationGate();
    navigator->registerScreen(ScreenId::Home, &openHome);
    navigator->registerScreen(ScreenId::Login, &openLogin);
    navigator->registerScreen(ScreenId::Friends, &openFriends);
    navigator->registerScreen(ScreenId::Messages, &openMessages);
    navigator->registerScreen(ScreenId::Profile, &openProfile);
    navigator->registerScreen(ScreenId::Settings, &openSettings);
    navigator->registerScreen(ScreenId::Catalogue, &openCatalogue);
    navigator->registerScreen(ScreenId::Minigames, &openMinigames);
    navigator->registerScreen(ScreenId::Tools, &openTools);
    navigator->registerScreen(ScreenId::Radio, &openRadio);
    installRadioPanel();
    navigator->registerScreen(ScreenId::News, &openNews);
    navigator->registerScreen(ScreenId::Credits, &openCredits);
    navigator->registerScreen(ScreenId::ComicsGallery, &openComicsGallery);
    navigator->registerScreen(ScreenId::ComicsCreator, &openComicsCreator);
    navigator->registerScreen(ScreenId::WebPage, &openWebPage);
    navigator->registerScreen(ScreenId::OnlineWorld, &openOnlineWorld);
    navigator->registerScreen(ScreenId::House, &openHouse);
    navigator->registerScreen(ScreenId::AvatarEditor, &openAvatarEditor);
    // The galleries, the e-books page and the daily comic.
    navigator->registerScreen(ScreenId::Wallpapers, &openWallpapers);
    navigator->registerScreen(ScreenId::Pictures, &openPictures);
    navigator->registerScreen(ScreenId::Ebooks, &openEbooks);
    navigator->registerScreen(ScreenId::DailyComic, &openDailyComic);
}

HomeScene* AppScreens::home() {
    return homeIn(eng::Stage::instance()->rootScene());
}

bool AppScreens::homeReady() {
    HomeScene* hub = home();
    return hub != nullptr && hub->isReady();
}
