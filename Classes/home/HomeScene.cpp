/*
 * Runs the home screen: it builds the world, menu, loading screen and banner, then joins their
 * callbacks to screens, log-in and analytics. While the world loads, each sprite name is turned
 * into a button, an animation, a replacement node or a hidden sprite. When loading ends, a timed
 * step slides the world in and only then gives back touches, the menu and the radio. A tap on a
 * hotspot or a menu entry goes through the tables or the switch in onSelectParallaxItem, or
 * through the menu's own table, to the Navigator. The button triggers and the news board are
 * created in the constructor, since sprites that share them can arrive in any order.
 */
#include "home/HomeScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "account/AccessControl.h"
#include "account/AccountPresenter.h"
#include "account/AutoLoginHandler.h"
#include "account/DialogLoginHandler.h"
#include "account/PromptLoginDialog.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/FrameServices.h"
#include "app/LoadingLayer.h"
#include "app/Navigator.h"
#include "app/RadioPanel.h"
#include "app/TextureCacheCleaner.h"
#include "economy/BannerAd.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "engine/render/TextNode.h"
#include "home/AboutNode.h"
#include "home/HomeParallax.h"
#include "home/ParallaxAnimationTrigger.h"
#include "home/ParallaxButtonTrigger.h"
#include "home/ParallaxLoadingLayer.h"
#include "home/ParallaxSessionLabel.h"
#include "home/QuickAccessMenu.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "scenekit/LHSettings.h"
#include "scenekit/LHSprite.h"
#include "service/URLsManager.h"
#include "storage/UserDAO.h"
#include "storage/UsersDAO.h"
#include "ui/UIUtils.h"

namespace {

// Features of the access checks the home makes (AccessControl numbers).
enum HomeFeature {
    kFeatureHouse = 1,
    kFeatureWorld = 2,
    kFeatureCinema = 3,
    kFeatureRadio = 6,
    kFeatureDailyComic = 7,
    kFeatureRocaflin = 8,
    kFeatureWebRocaflin = 9,
    kFeatureWebChannel = 10,
    kFeatureWebPlaylist = 11,
    kFeatureSecondPlaylist = 13,
    kFeatureVideos = 14,
    kFeatureMusicVideos = 15,
};

// Items whose screen opens by its identifier alone; its door makes the access check.
struct ItemScreen {
    int item;
    ScreenId screen;
};
// Looked up before the web items and the switch in onSelectParallaxItem, so an item listed here
// never reaches either of them.
const ItemScreen kItemScreens[] = {
    {HomeScene::kItemDailyComic, ScreenId::DailyComic},
    {HomeScene::kItemTools, ScreenId::Tools},
    {HomeScene::kItemWallpapers, ScreenId::Wallpapers},
    {HomeScene::kItemMinigames, ScreenId::Minigames},
    {HomeScene::kItemComicsGallery, ScreenId::ComicsGallery},
};

// Items that open a page of the site in the web-page screen, each behind its own access check.
struct WebItem {
    int item;
    int feature;
    int urlId;
    bool tracked;  // sends ("browsers", "click", address)
};
// The two numbers in a row are the access feature and then the address id. The feature is not
// tested here but handed to the web-page screen with the address.
const WebItem kWebItems[] = {
    {HomeScene::kItemMusicVideos, kFeatureMusicVideos, 1, true},
    {HomeScene::kItemVideos, kFeatureVideos, 2, true},
    {HomeScene::kItemSecondPlaylist, kFeatureSecondPlaylist, 4, true},
    {HomeScene::kItemCinema, kFeatureCinema, 5, false},
    {HomeScene::kItemRocaflin, kFeatureRocaflin, 6, false},
};

// The quick access menu's launchers: a home item, or a web page of its own behind its own check.
struct MenuLauncher {
    int tag;
    int item;     // 0 when it is not a home item
    int feature;  // web launchers
    int urlId;    // web launchers
    ScreenId screen;
};
// The first row with the chosen tag wins. A non-zero item sends the choice through
// onSelectParallaxItem, which does not see the other columns of the row, so a change of address or
// feature for those entries belongs in kWebItems.
const MenuLauncher kMenuLaunchers[] = {
    {QuickAccessMenu::kTagProfile, 0, 0, 0, ScreenId::Profile},
    {QuickAccessMenu::kTagFriends, 0, 0, 0, ScreenId::Friends},
    {QuickAccessMenu::kTagCatalogue, 0, 0, 0, ScreenId::Catalogue},
    {QuickAccessMenu::kTagWebChannel, 0, kFeatureWebChannel, 10, ScreenId::WebPage},
    {QuickAccessMenu::kTagWebPlaylist, 0, kFeatureWebPlaylist, 11, ScreenId::WebPage},
    {QuickAccessMenu::kTagMusicVideos, HomeScene::kItemMusicVideos, 0, 0, ScreenId::WebPage},
    {QuickAccessMenu::kTagSecondPlaylist, HomeScene::kItemSecondPlaylist, 0, 0, ScreenId::WebPage},
    {QuickAccessMenu::kTagVideos, HomeScene::kItemVideos, 0, 0, ScreenId::WebPage},
    {QuickAccessMenu::kTagWebRocaflin, 0, kFeatureWebRocaflin, 12, ScreenId::WebPage},
    {QuickAccessMenu::kTagRocaflin, HomeScene::kItemRocaflin, 0, 0, ScreenId::WebPage},
    {QuickAccessMenu::kTagTools, HomeScene::kItemTools, 0, 0, ScreenId::Tools},
    {QuickAccessMenu::kTagMinigames, HomeScene::kItemMinigames, 0, 0, ScreenId::Minigames},
    {QuickAccessMenu::kTagComicsGallery, HomeScene::kItemComicsGallery, 0, 0, ScreenId::ComicsGallery},
    {QuickAccessMenu::kTagDailyComic, HomeScene::kItemDailyComic, 0, 0, ScreenId::DailyComic},
};

// The position decides the number passed to the trigger, counted from 1: "pine_animation" gives 1
// and "photo_animation" gives 9. The loop in onParallaxSpriteLoaded has the length 9 written out,
// so both must change together.
const char* const kAnimationSprites[] = {"pine_animation",  "fish_animation",       "pellin_animation",
                                         "mouse_animation", "birds_animation",      "monkey_animation",
                                         "fire_animation",  "lighthouse_animation", "photo_animation"};

// True for one result of the check only. A feature refused for some other reason keeps its
// hotspot, and the refusal is left to the moment the child opens it.
bool notInLanguage(int feature) {
    return AccessControl::verifyAccess(feature) == AccessControl::kResultNotInLanguage;
}

}  // namespace

// Null when init fails, because create then gives no home to take the scene from.
eng::SceneRoot* HomeScene::scene() {
    HomeScene* home = create();
    return home != nullptr ? home->baseScene() : nullptr;
}

HomeScene* HomeScene::create() {
    return eng::make<HomeScene>();
}

HomeScene* HomeScene::create(const std::string& worldDocument, const std::string& loadingDocument) {
    return eng::make<HomeScene>(worldDocument, loadingDocument);
}

// The handlers are built here and not in init, so the destructor can use them without a null check
// even when init gave up early.
HomeScene::HomeScene() {
    _dialogLoginHandler = std::make_unique<DialogLoginHandler>();
    _dialogLoginHandler->setDelegate(this);
    _autoLoginHandler = std::make_unique<AutoLoginHandler>();
    _autoLoginHandler->setDelegate(this);

    // Any touch stops a travel of the world, and goes on to the world and everything else.
    _homeTouchListener = eng::PointerListener::create();
    _homeTouchListener->setSwallow(true);
    _homeTouchListener->began = [this](eng::Pointer*, eng::PointerEvent*) {
        // The listener is attached at the start of init, before the world exists, and the world
        // may also fail to be created.
        if (_parallax != nullptr) {
            _parallax->stopTravel();
        }
        return false;
    };

    // Shared so that feedback nodes found anywhere in the world can join them.
    _dailyComicTrigger = newButtonTrigger(kItemDailyComic, true);
    _minigamesTrigger = newButtonTrigger(kItemMinigames, true);
    _houseTrigger = newButtonTrigger(kItemHouse, true);
    _newsBoard = eng::GraphNode::create();
}

// Cuts each link through which something that outlives the home could call back into it. The touch
// callback captures this, and the banner is reference-counted, so another holder may keep it alive
// after the home has gone.
HomeScene::~HomeScene() {
    if (_banner) {
        _banner->setDelegate(nullptr);
    }
    eng::Stage::instance()->input()->detach(_homeTouchListener.get());
    // Set only after addObserver has run, so a home whose init failed before that point does not
    // remove an observer it never added.
    if (_observing) {
        SessionManager::instance()->removeObserver(this);
    }
    // A log-in dialog still up must not answer a handler that goes with the home.
    if (_dialogLoginHandler->shownDialog() != AccountPresenter::kNoDialog) {
        AccountPresenter::shared()->dismissDialog(_dialogLoginHandler->shownDialog());
    }
    _dialogLoginHandler->setDelegate(nullptr);
    _autoLoginHandler->setDelegate(nullptr);
}

// The item number travels with the trigger and comes back as the argument of onSelectParallaxItem,
// so one handler serves all the buttons. The feedback flag is false only for the news board.
ParallaxButtonTrigger* HomeScene::newButtonTrigger(int item, bool feedback) {
    return ParallaxButtonTrigger::create(
        this, static_cast<ParallaxTriggerHandler>(&HomeScene::onSelectParallaxItem), item, feedback);
}

bool HomeScene::init() {
    return init(HomeParallax::kDocumentPath, ParallaxLoadingLayer::kDocumentPath);
}

bool HomeScene::init(const std::string& worldDocument, const std::string& loadingDocument) {
    if (!BaseLayer::init()) {
        return false;
    }
    eng::Stage::instance()->input()->attach(_homeTouchListener.get(), this);
    old::LHSettings::sharedInstance()->setDevice(1);

    // Has to exist before the world loads, because the sprite callback attaches the label to the
    // sign without a null check.
    _sessionLabel = ParallaxSessionLabel::create();
    if (!_sessionLabel) {
        return false;
    }
    // Shows a session that is already running, which the observer added next would not report.
    // With no session the label gets null, as it does in onSessionEnded.
    _sessionLabel->populateWithSession(SessionManager::instance()->currentSession());
    SessionManager::instance()->addObserver(this);
    _observing = true;

    // Created before the world for the same reason as the label: onParallaxBeginLoad hides the
    // menu without testing the pointer.
    _quickAccessMenu = QuickAccessMenu::create();
    if (_quickAccessMenu == nullptr) {
        return false;
    }
    _quickAccessMenu->setAnchor(eng::P2(0.f, 0.f));
    _quickAccessMenu->setPositionX(0.f);
    _quickAccessMenu->setDelegate(this);
    _quickAccessMenu->setMenuDelegate(this);
    addChild(_quickAccessMenu, 0);

    _parallax = HomeParallax::create(this, worldDocument);
    if (_parallax == nullptr) {
        return false;
    }
    addChild(_parallax, -2);

    // The home can do without a loading screen or a credits tab, so a null from either is
    // tolerated here and tested at each later use. A missing world or menu makes init fail.
    _loadingLayer = ParallaxLoadingLayer::create(loadingDocument);
    if (_loadingLayer != nullptr) {
        addChild(_loadingLayer, 0);
    }

    _aboutNode = AboutNode::create();
    if (_aboutNode != nullptr) {
        _aboutNode->setDelegate(this);
        _aboutNode->setAnchor(eng::P2(0.5f, 0.f));
        _aboutNode->setPosition(eng::Stage::instance()->windowSize().w * 0.5f, 0.f);
        addChild(_aboutNode, -2);
    }

    // The banner enters the scene graph only once it has loaded, on the news board.
    _banner = BannerAd::create();
    if (_banner) {
        _banner->setDelegate(this);
    }

    // Comes last, when the label already observes the manager, so the session started here reaches
    // it through onSessionStarted.
    if (SessionManager::instance()->currentSession() == nullptr) {
        startFirstSession();
    }
    return true;
}

void HomeScene::startFirstSession() {
    const std::string username = SessionManager::instance()->usersDao()->getLastSessionUser().getUsername();
    // The order of the tests matters: startAutoLogin is tried only with a stored name that is
    // neither empty nor the anonymous one. If it answers false, control falls through to the
    // anonymous session; if it answers true, onAutoLoginFinished takes care of a later failure.
    if (!username.empty() && username != Session::kAnonymousUsername &&
        _autoLoginHandler->startAutoLogin(username)) {
        return;
    }
    SessionManager::startAnonymousSession();
}

void HomeScene::onEnter() {
    BaseLayer::onEnter();
    // onExit brings the radio panel back for the next screen, so a home re-entered with its menu
    // still open has to hide it again.
    if (_quickAccessMenu != nullptr && _quickAccessMenu->isOpen()) {
        hideRadioLayer(true);
    }
}

void HomeScene::onExit() {
    BaseLayer::onExit();
    hideRadioLayer(false);
}

// The banner is switched on only after the transition in has ended, and off as soon as the
// transition out starts, so it does not show while screens change.
void HomeScene::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    setBannerVisible(true);
}

void HomeScene::onExitTransitionDidStart() {
    BaseLayer::onExitTransitionDidStart();
    setBannerVisible(false);
}

void HomeScene::setBannerVisible(bool visible) {
    if (_banner) {
        _banner->setVisible(visible);
    }
}

bool HomeScene::handleBackKeyExit() {
    nativeAppExit();
    return false;
}

void HomeScene::nativeAppExit() {
    // The stage compares whole scenes, so the walk goes up from this layer to the topmost parent.
    // If another scene is running, the test fails and nothing is popped.
    eng::GraphNode* root = this;
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    // The home is the root of the scene stack: popping it ends the app's screens.
    if (eng::Stage::instance()->running() == root) {
        eng::Stage::instance()->pop();
    }
}

// --- loading ----------------------------------------------------------------------------------------

void HomeScene::onParallaxBeginLoad() {
    // Paired with the enable in onParallaxFinishedLoad, so the cleaner stays off for the whole
    // load.
    TextureCacheCleaner::sharedCleaner()->disable();
    hideRadioLayer(true);
    _quickAccessMenu->setVisible(false);
    // Both listeners stay off beyond the end of loading, until dismissLoadingAnimation has brought
    // the world to rest; a touch during the slide could otherwise move it or press a hotspot.
    _homeTouchListener->setEnabled(false);
    if (_parallax != nullptr) {
        _parallax->getTouchListener()->setEnabled(false);
    }
    // The news handler lives above the home; its identifier runs the check.
    Navigator::sharedNavigator()->open(ScreenId::News);
}

void HomeScene::onParallaxProgressLoad(float progress) {
    if (_loadingLayer != nullptr) {
        _loadingLayer->setProgress(progress);
    }
}

void HomeScene::onParallaxFinishedLoad() {
    TextureCacheCleaner::sharedCleaner()->enable();
    _parallax->travelToZone(HomeParallax::kZoneMain, false);
    // Starts the world exactly one height below its resting place. At a height of 640 and a speed
    // of 400 points per second, the rise takes 1.6 seconds.
    _parallax->setPositionY(-_parallax->contentSize().h);
    every([this](float dt) { dismissLoadingAnimation(dt); }, kDismissKey, 0.f);
}

// Moves by elapsed time, not by a fixed step, so the speed does not depend on the frame rate: a dt
// of 0.05 gives 20 points. The loading layer climbs by the same amount and keeps its distance to
// the world.
void HomeScene::dismissLoadingAnimation(float dt) {
    const float y = _parallax->positionY() + kRiseSpeed * dt;
    if (y < 0.f) {
        _parallax->setPositionY(y);
        if (_loadingLayer != nullptr) {
            _loadingLayer->setPosition(
                eng::P2(_loadingLayer->positionX(), _loadingLayer->positionY() + kRiseSpeed * dt));
        }
        return;
    }
    // Without this the step would run again on the next tick, find the world at rest once more and
    // ask the banner to load each time.
    cancel(kDismissKey);
    // Drops any overshoot: from -5, a step of 20 would give 15, and the world is put at 0 instead.
    _parallax->setPositionY(0.f);
    if (_loadingLayer != nullptr) {
        _loadingLayer->removeFromParent();
        // The pointer holds no reference, so it must be cleared once the layer has left the tree;
        // isReady also reads the null as the end of the loading screen.
        _loadingLayer = nullptr;
    }
    hideRadioLayer(false);
    _quickAccessMenu->setVisible(true);
    _homeTouchListener->setEnabled(true);
    _parallax->getTouchListener()->setEnabled(true);
    onLoadingDismissAnimationFinished();
}

bool HomeScene::isReady() const {
    return _loadingLayer == nullptr && !_autoLoginRunning &&
           SessionManager::instance()->currentSession() != nullptr;
}

// An automatic log-in may have started in init and still be running. Its waiting layer is shown
// only now, when the loading screen no longer covers the home, and onAutoLoginFinished takes it
// down.
void HomeScene::onLoadingDismissAnimationFinished() {
    if (_banner) {
        _banner->load();
    }
    if (_autoLoginRunning) {
        LoadingLayer::show(false, "");
    }
}

// --- hotspots ---------------------------------------------------------------------------------------

void HomeScene::onParallaxSpriteLoaded(old::LHSprite* sprite, ParallaxTrigger** trigger,
                                       eng::GraphNode** node) {
    // The names come from the scene document, so a sprite renamed there loses its branch here.
    // Leaving both outputs null gives the sprite neither a trigger nor a replacement.
    const std::string& name = sprite->uniqueName();
    // Returns true when it has hidden the sprite, which lets a branch skip its trigger. Touch
    // animations and decorations call it only for the hiding, so they vanish together with the
    // hotspot they belong to.
    auto hideWhen = [sprite](int feature) {
        if (notInLanguage(feature)) {
            sprite->setVisible(false);
            return true;
        }
        return false;
    };
    auto buttonUnless = [&](int feature, int item) {
        if (!hideWhen(feature)) {
            *trigger = newButtonTrigger(item, true);
        }
    };

    if (name == "fg1_2") {
        ParallaxButtonTrigger* sign = newButtonTrigger(kItemLogin, true);
        // There is one label for the whole home, so it is taken off any earlier sign before it
        // joins this one. Passing false asks for removal without cleanup, as the node is used
        // again at once.
        if (_sessionLabel->parent() != nullptr) {
            _sessionLabel->removeFromParent(false);
        }
        _sessionLabel->setAnchor(eng::P2(0.5f, 0.f));
        // Places the label 55 points to the right of the sprite's middle: on a sprite 200 wide, x
        // is 155.
        _sessionLabel->setPosition(55.f + sprite->contentSize().w * 0.5f, 30.f);
        sign->addChild(_sessionLabel.get());
        UIUtils::moveAnchorPoint(sprite, eng::P2(0.5f, 0.f));
        *trigger = sign;
    } else if (name == "wallpapers") {
        sprite->setVisible(false);
    } else if (name == "last_comic") {
        if (!hideWhen(kFeatureDailyComic)) {
            *trigger = _dailyComicTrigger.get();
        }
    } else if (name == "last_comic_placeholder") {
        if (!hideWhen(kFeatureDailyComic)) {
            eng::GraphNode* caption = dailyComicCaption(sprite);
            // The caption joins the trigger shared with "last_comic", so the order in which the
            // two sprites arrive does not matter.
            _dailyComicTrigger->addFeedbackNode(caption);
            *node = caption;
        }
    } else if (name == "last_comic_animation" || name == "last_comic_touch_animation") {
        hideWhen(kFeatureDailyComic);
    } else if (name == "world_access") {
        // Tests without hiding, unlike most branches: in a language without the feature the sprite
        // stays in the scenery and merely gets no button. The house below works the same way.
        if (!notInLanguage(kFeatureWorld)) {
            *trigger = newButtonTrigger(kItemWorld, true);
        }
    } else if (name == "home_access") {
        if (!notInLanguage(kFeatureHouse)) {
            *trigger = _houseTrigger.get();
        }
    } else if (name == "home_smoke_animation") {
        _houseTrigger->addFeedbackNode(sprite);
        // An anchor outside the range 0 to 1 puts the pivot outside the sprite. For one of 100 by
        // 100 it lies 50 points left of and 270 below the lower left corner, so scaling or turning
        // happens about that distant point.
        UIUtils::moveAnchorPoint(sprite, eng::P2(-0.5f, -2.7f));
    } else if (name == "minigames_access") {
        *trigger = _minigamesTrigger.get();
    } else if (name == "fg4_2") {
        *trigger = newButtonTrigger(kItemComicsGallery, true);
    } else if (name == "mg4") {
        buttonUnless(kFeatureMusicVideos, kItemMusicVideos);
    } else if (name == "videoclips_1") {
        hideWhen(kFeatureMusicVideos);
    } else if (name == "fg5_6") {
        buttonUnless(kFeatureVideos, kItemVideos);
    } else if (name == "bramble") {
        buttonUnless(kFeatureSecondPlaylist, kItemSecondPlaylist);
    } else if (name == "bramble_touch_anim") {
        hideWhen(kFeatureSecondPlaylist);
    } else if (name == "rocaflin") {
        buttonUnless(kFeatureRocaflin, kItemRocaflin);
    } else if (name == "rocaflin_touch_animation") {
        hideWhen(kFeatureRocaflin);
    } else if (name == "tarvitools") {
        *trigger = newButtonTrigger(kItemTools, true);
    } else if (name == "radio") {
        buttonUnless(kFeatureRadio, kItemRadio);
    } else if (name == "radio_music_animation") {
        hideWhen(kFeatureRadio);
    } else if (name == "news_placeholder") {
        *node = newsBoardFor(sprite, trigger);
    } else {
        for (int i = 0; i < 9; ++i) {
            if (name == kAnimationSprites[i]) {
                *trigger = ParallaxAnimationTrigger::create(
                    this, static_cast<ParallaxTriggerHandler>(&HomeScene::onPlayedParallaxAnimation), i + 1,
                    sprite);
                break;
            }
        }
    }
}

// Falls back to an empty node when the label cannot be made, because the caller passes the result
// straight on as feedback and as the replacement node.
eng::GraphNode* HomeScene::dailyComicCaption(old::LHSprite* placeholder) {
    eng::TextNode* caption = UIUtils::labelTTF2(
        Localization::getInstance()->getLocalizedText("Historieta del dia"), 0, 40.f, 0, 1.f);
    if (caption == nullptr) {
        return eng::GraphNode::create();
    }
    caption->setKerning(-4.f);
    caption->setAnchor(eng::P2(0.5f, 0.5f));
    // Uses the size of the placeholder as drawn, since the caption takes its place: a width of 200
    // at scale 0.5 puts the centre at 50.
    caption->setPosition(placeholder->contentSize().w * placeholder->scaleX() * 0.5f,
                         placeholder->contentSize().h * placeholder->scaleY() * 0.5f);
    caption->setOutline(eng::RGBA8(210, 104, 0, 255), 2);
    caption->setRotation(5.f);
    return caption;
}

// The same board is reused, so it is detached, emptied and sized again before it is handed over.
// The size must be set before setNewsContent, which centres and scales by it.
eng::GraphNode* HomeScene::newsBoardFor(old::LHSprite* placeholder, ParallaxTrigger** trigger) {
    if (_newsBoard->parent() != nullptr) {
        _newsBoard->removeFromParent(false);
    }
    _newsBoard->removeAllChildren();
    _newsBoard->setContentSize(eng::Sz(placeholder->contentSize().w * placeholder->scaleX(),
                                       placeholder->contentSize().h * placeholder->scaleY()));
    *trigger = newButtonTrigger(kItemNewsBoard, false);

    std::string prefix;
    switch (Localization::getInstance()->currentLanguage()) {
        case eng::Device::Lang::Spanish:
            prefix = "es/";
            break;
        case eng::Device::Lang::Portuguese:
            prefix = "pt/";
            break;
        default:
            break;
    }
    // Only Spanish and Portuguese have a default picture. In other languages, or when the file
    // gives no image, the board starts empty.
    if (!prefix.empty()) {
        if (eng::ImageNode* picture = eng::ImageNode::createFromFile(prefix + "novedades_default.png")) {
            setNewsContent(picture, true);
        }
    }
    return _newsBoard.get();
}

void HomeScene::setNewsContent(eng::GraphNode* node, bool scaleToFit) {
    // This test comes before the board is cleared, so a refused node leaves the present content in
    // place.
    if (node == nullptr || node->parent() != nullptr) {
        return;
    }
    _newsBoard->removeAllChildren();
    const eng::Sz& board = _newsBoard->contentSize();
    const eng::Sz& size = node->contentSize();
    if (scaleToFit && size.w > 0.f && size.h > 0.f) {
        // The smaller ratio makes the whole node fit without distortion. A picture of 600 by 300
        // on a board of 300 by 200 has ratios 0.5 and 0.67; at 0.5 it is drawn 300 by 150. The
        // size test above prevents a division by zero.
        node->setScale(std::min(board.w / size.w, board.h / size.h));
    }
    node->setAnchor(eng::P2(0.5f, 0.5f));
    node->setPosition(board.w * 0.5f, board.h * 0.5f);
    _newsBoard->addChild(node);
}

void HomeScene::onParallaxDidMove(const eng::P2& position) {
    if (_aboutNode == nullptr) {
        return;
    }
    if (isNearWorldEnd(position)) {
        _aboutNode->show(true);
    } else {
        _aboutNode->hide(true);
    }
}

void HomeScene::onAboutNodeClick(AboutNode* /*node*/) {
    ScreenArgs args;
    args.origin = this;
    Navigator::sharedNavigator()->open(ScreenId::Credits, args);
}

bool HomeScene::isNearWorldEnd(const eng::P2& position) const {
    const float window = eng::Stage::instance()->windowSize().w;
    // The absolute value turns a leftward shift into the distance scrolled; adding the window
    // gives the world's right visible edge. With a width of 5000, a window of 1000 and the margin
    // of 200, the limit is 4800, so an x of -3800 counts as near and -3799 does not.
    return std::fabs(position.x) + window >= _parallax->getParallaxTotalWidth() - kAboutMargin;
}

// Shared by the hotspots and the quick access menu, so both doors to an item behave alike. The two
// tables are searched first and return on a match; the switch handles the items that need more
// than opening a screen.
void HomeScene::onSelectParallaxItem(int item) {
    Navigator* navigator = Navigator::sharedNavigator();
    ScreenArgs args;
    args.origin = this;
    for (const ItemScreen& entry : kItemScreens) {
        if (entry.item == item) {
            navigator->open(entry.screen, args);
            return;
        }
    }
    for (const WebItem& web : kWebItems) {
        if (web.item == item) {
            args.accessFeature = web.feature;
            args.url = URLsManager::sharedURLsManager()->getURL(web.urlId);
            // An empty address is not reported, but the screen is still opened with it.
            if (web.tracked && !args.url.empty()) {
                Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryBrowsers,
                                                         Analytics::kActionClick, args.url);
            }
            navigator->open(ScreenId::WebPage, args);
            return;
        }
    }
    switch (item) {
        case kItemLogin:
            // Set before the dialog opens and read in onDialogLoginFinished: a log-in begun at the
            // sign leads on to the profile.
            _profileAfterLogin = true;
            _dialogLoginHandler->presentLogin(this);
            break;
        case kItemWorld:
        case kItemHouse:
            Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionClick,
                                                     item == kItemWorld ? "mmo" : "casa");
            // An anonymous child is offered the log-in rather than told no.
            args.onNeedsSession = [this]() {
                if (PromptLoginDialog* prompt = PromptLoginDialog::create(this)) {
                    prompt->show(this);
                }
            };
            navigator->open(item == kItemWorld ? ScreenId::OnlineWorld : ScreenId::House, args);
            break;
        case kItemRadio:
            // The radio plays from its own panel on the overlay.
            if (RadioPanel* radio = FrameServices::radioPanel()) {
                radio->playAndOpen();
            }
            break;
        default:
            // The news board opens nothing.
            break;
    }
}

void HomeScene::onPlayedParallaxAnimation(int /*animation*/) {}

// --- quick access menu ------------------------------------------------------------------------------

void HomeScene::quickAccessMenuOnSelectedItem(QuickAccessMenu* menu, QuickAccessMenuItem item) {
    for (const MenuLauncher& launcher : kMenuLaunchers) {
        if (launcher.tag != item) {
            continue;
        }
        if (launcher.item != 0) {
            onSelectParallaxItem(launcher.item);
        } else {
            ScreenArgs args;
            args.origin = this;
            if (launcher.screen == ScreenId::WebPage) {
                args.accessFeature = launcher.feature;
                args.url = URLsManager::sharedURLsManager()->getURL(launcher.urlId);
                if (!args.url.empty()) {
                    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryBrowsers,
                                                             Analytics::kActionClick, args.url);
                }
            }
            Navigator::sharedNavigator()->open(launcher.screen, args);
        }
        break;
    }
    // Reached whether or not a launcher matched, so a choice closes the menu in either case.
    if (menu != nullptr) {
        menu->close(true);
    }
}

void HomeScene::onDraggableLayerWillOpen(DraggableLayer* layer) {
    // The callback takes the general layer type, so each of these handlers checks that the menu is
    // the one reporting.
    if (layer == _quickAccessMenu) {
        hideRadioLayer(true);
        setBannerVisible(false);
    }
}

void HomeScene::onDraggableLayerWillClose(DraggableLayer* layer) {
    if (layer == _quickAccessMenu) {
        hideRadioLayer(false);
    }
}

void HomeScene::onDraggableLayerWillHide(DraggableLayer* layer) {
    if (layer == _quickAccessMenu) {
        hideRadioLayer(false);
    }
}

// The radio returns when the menu starts to close, but the banner waits until it has closed
// completely.
void HomeScene::onDraggableLayerDidClose(DraggableLayer* layer) {
    if (layer == _quickAccessMenu) {
        setBannerVisible(true);
    }
}

// --- banner -----------------------------------------------------------------------------------------

void HomeScene::bannerDidLoad(BannerAd* banner) {
    // Accepts one load until a failure resets the flag. The banner then replaces the default
    // picture, at its own scale; if it is already on the board, setNewsContent leaves it there.
    if (_bannerShown || banner != _banner.get()) {
        return;
    }
    _bannerShown = true;
    setBannerVisible(true);
    setNewsContent(_banner.get(), false);
}

void HomeScene::bannerDidFail(BannerAd* /*banner*/) {
    _bannerShown = false;
    setBannerVisible(false);
}

void HomeScene::bannerClick(BannerAd* /*banner*/) {
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryAds, Analytics::kActionClick, "home banner");
}

void HomeScene::jumpToScene(BaseLayer* screen) {
    Navigator::push(screen);
}

void HomeScene::hideRadioLayer(bool hidden) {
    if (RadioPanel* radio = FrameServices::radioPanel()) {
        radio->hidePanel(hidden, true);
    }
}

// --- sessions and log-in ----------------------------------------------------------------------------

void HomeScene::onSessionStarted(Session* session) {
    _sessionLabel->populateWithSession(session);
}

void HomeScene::onSessionEnded(Session* /*session*/) {
    _sessionLabel->populateWithSession(nullptr);
}

void HomeScene::onDialogLoginWillShow(DialogLoginHandler* /*handler*/) {
    setBannerVisible(false);
}

void HomeScene::onDialogLoginDismiss(DialogLoginHandler* /*handler*/) {
    setBannerVisible(true);
}

void HomeScene::onDialogLoginFinished(DialogLoginHandler* /*handler*/, bool success) {
    // The flag is good for one attempt: it is cleared below after success and failure alike, so a
    // later log-in from the prompt does not open the profile.
    if (success && _profileAfterLogin) {
        ScreenArgs args;
        args.origin = this;
        Navigator::sharedNavigator()->open(ScreenId::Profile, args);
    }
    _profileAfterLogin = false;
}

bool HomeScene::onPromptLoginDialogClickLogin(PromptLoginDialog* /*dialog*/) {
    // The log-in is put off because the prompt is still handling its click here and closes only
    // after the true below.
    once(
        [this](float) {
            _profileAfterLogin = false;
            _dialogLoginHandler->presentLogin(this);
        },
        kPromptLoginKey, 0.f);
    return true;
}

void HomeScene::onAutoLoginStarted(AutoLoginHandler* /*handler*/) {
    _autoLoginRunning = true;
}

void HomeScene::onAutoLoginFinished(AutoLoginHandler* /*handler*/, bool success) {
    _autoLoginRunning = false;
    // Also runs when the log-in ended before the world had risen, in which case the home had not
    // yet shown the waiting layer.
    LoadingLayer::dismiss(true);
    // A failure still has to give the run a session, so the anonymous one is started, as
    // startFirstSession does when there is nobody to log in.
    if (!success) {
        SessionManager::startAnonymousSession();
    }
}
