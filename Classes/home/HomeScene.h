#pragma once

#include <memory>
#include <string>

#include "account/AutoLoginHandlerDelegate.h"
#include "account/DialogLoginHandlerDelegate.h"
#include "account/PromptLoginDialogDelegate.h"
#include "account/SessionObserver.h"
#include "app/BaseLayer.h"
#include "economy/BannerAdDelegate.h"
#include "engine/Ptr.h"
#include "home/AboutNodeDelegate.h"
#include "home/HomeParallaxDelegate.h"
#include "home/QuickAccessMenuDelegate.h"
#include "ui/DraggableLayerDelegate.h"

namespace eng {
class PointerListener;
class SceneRoot;
}  // namespace eng
class AboutNode;
class AutoLoginHandler;
class BannerAd;
class DialogLoginHandler;
class HomeParallax;
class ParallaxButtonTrigger;
class ParallaxLoadingLayer;
class ParallaxSessionLabel;
class QuickAccessMenu;

// The app's hub and the root of the scene stack: the scrolling home world with its hotspots, the
// loading screen that covers the world until it has loaded and slid in, the session label on the world's
// sign, the pull-down quick access menu, the banner on the news board once it has loaded, the credits tab
// near the world's right end, and the first session of the run (automatic log-in of the last user, or the
// anonymous session). The news check and the credits live above the home: it reaches them by identifier.
//
// The radio panel hooks in at hideRadioLayer when it lands.
class HomeScene : public BaseLayer,
                  public HomeParallaxDelegate,
                  public SessionObserver,
                  public DialogLoginHandlerDelegate,
                  public AutoLoginHandlerDelegate,
                  public PromptLoginDialogDelegate,
                  public DraggableLayerDelegate,
                  public QuickAccessMenuDelegate,
                  public BannerAdDelegate,
                  public AboutNodeDelegate {
public:
    // The numbers of the home's features, shared by the hotspots and the quick access menu.
    enum HomeItem {
        kItemLogin = 1,
        kItemWorld = 2,
        kItemHouse = 3,
        kItemDailyComic = 4,
        kItemTools = 5,
        kItemWallpapers = 6,
        kItemMusicVideos = 7,
        kItemVideos = 8,
        kItemMinigames = 9,
        kItemComicsGallery = 10,
        kItemSecondPlaylist = 11,
        kItemCinema = 12,
        kItemRocaflin = 13,
        kItemRadio = 14,
        kItemNewsBoard = 15,
    };
    static constexpr float kRiseSpeed = 400.f;
    static constexpr float kAboutMargin = 200.f;
    static constexpr const char* kDismissKey = "HomeScene::dismissLoadingAnimation";
    static constexpr const char* kPromptLoginKey = "HomeScene::onPromptLoginDialogClickLogin";

    static eng::SceneRoot* scene();
    static HomeScene* create();
    // The same screen over other documents (tests and tools).
    static HomeScene* create(const std::string& worldDocument, const std::string& loadingDocument);
    HomeScene();
    ~HomeScene() override;
    bool init() override;
    bool init(const std::string& worldDocument, const std::string& loadingDocument);

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    bool handleBackKeyExit() override;
    void nativeAppExit();

    // --- world --------------------------------------------------------------------------------------
    void onParallaxBeginLoad() override;
    void onParallaxProgressLoad(float progress) override;
    void onParallaxFinishedLoad() override;
    void onParallaxSpriteLoaded(old::LHSprite* sprite, ParallaxTrigger** trigger,
                                eng::GraphNode** node) override;
    void onParallaxDidMove(const eng::P2& position) override;
    void onSelectParallaxItem(int item);
    void onPlayedParallaxAnimation(int animation);
    void dismissLoadingAnimation(float dt);
    void onLoadingDismissAnimationFinished();

    // --- sessions and log-in ------------------------------------------------------------------------
    void onSessionStarted(Session* session) override;
    void onSessionEnded(Session* session) override;
    void onDialogLoginWillShow(DialogLoginHandler* handler) override;
    void onDialogLoginDismiss(DialogLoginHandler* handler) override;
    void onDialogLoginFinished(DialogLoginHandler* handler, bool success) override;
    void onAutoLoginStarted(AutoLoginHandler* handler) override;
    void onAutoLoginFinished(AutoLoginHandler* handler, bool success) override;
    // The log-in button of the prompt shown for the online world and the house: the log-in opens on the
    // next frame, without the profile after it. Answers true (the prompt closes).
    bool onPromptLoginDialogClickLogin(PromptLoginDialog* dialog) override;

    // --- quick access menu --------------------------------------------------------------------------
    void quickAccessMenuOnSelectedItem(QuickAccessMenu* menu, QuickAccessMenuItem item) override;
    void onDraggableLayerWillOpen(DraggableLayer* layer) override;
    void onDraggableLayerWillClose(DraggableLayer* layer) override;
    void onDraggableLayerWillHide(DraggableLayer* layer) override;
    void onDraggableLayerDidClose(DraggableLayer* layer) override;

    // --- banner -------------------------------------------------------------------------------------
    void bannerDidLoad(BannerAd* banner) override;
    void bannerDidFail(BannerAd* banner) override;
    void bannerClick(BannerAd* banner) override;

    // --- credits tab --------------------------------------------------------------------------------
    void onAboutNodeClick(AboutNode* node) override;

    // --- other --------------------------------------------------------------------------------------
    // Puts a node on the news board, centred (and scaled to fit when asked); a node that already has a
    // parent is left alone.
    void setNewsContent(eng::GraphNode* node, bool scaleToFit);
    void hideRadioLayer(bool hidden);
    void jumpToScene(BaseLayer* screen);
    // Whether the world's right end is within 200 points of the window's right edge.
    bool isNearWorldEnd(const eng::P2& position) const;

    // --- state, for tests and later features --------------------------------------------------------
    HomeParallax* getParallax() const { return _parallax; }
    QuickAccessMenu* getQuickAccessMenu() const { return _quickAccessMenu; }
    AboutNode* getAboutNode() const { return _aboutNode; }
    BannerAd* getBanner() const { return _banner.get(); }
    bool isBannerShown() const { return _bannerShown; }
    ParallaxLoadingLayer* getLoadingLayer() const { return _loadingLayer; }
    ParallaxSessionLabel* getSessionLabel() const { return _sessionLabel.get(); }
    eng::GraphNode* getNewsBoard() const { return _newsBoard.get(); }
    ParallaxButtonTrigger* getDailyComicTrigger() const { return _dailyComicTrigger.get(); }
    ParallaxButtonTrigger* getMinigamesTrigger() const { return _minigamesTrigger.get(); }
    ParallaxButtonTrigger* getHouseTrigger() const { return _houseTrigger.get(); }
    DialogLoginHandler* getDialogLoginHandler() const { return _dialogLoginHandler.get(); }
    AutoLoginHandler* getAutoLoginHandler() const { return _autoLoginHandler.get(); }
    eng::PointerListener* getHomeTouchListener() const { return _homeTouchListener.get(); }
    bool isProfileAfterLogin() const { return _profileAfterLogin; }
    // The world has loaded and risen and a session runs: what a child sees is the hub itself.
    bool isReady() const;
    bool isAutoLoginRunning() const { return _autoLoginRunning; }

private:
    ParallaxButtonTrigger* newButtonTrigger(int item, bool feedback);
    void setBannerVisible(bool visible);
    void startFirstSession();
    eng::GraphNode* dailyComicCaption(old::LHSprite* placeholder);
    eng::GraphNode* newsBoardFor(old::LHSprite* placeholder, ParallaxTrigger** trigger);

    HomeParallax* _parallax = nullptr;
    QuickAccessMenu* _quickAccessMenu = nullptr;
    AboutNode* _aboutNode = nullptr;
    ParallaxLoadingLayer* _loadingLayer = nullptr;
    eng::Ptr<ParallaxSessionLabel> _sessionLabel;
    eng::Ptr<ParallaxButtonTrigger> _dailyComicTrigger;
    eng::Ptr<ParallaxButtonTrigger> _minigamesTrigger;
    eng::Ptr<ParallaxButtonTrigger> _houseTrigger;
    eng::Ptr<eng::GraphNode> _newsBoard;
    eng::Ptr<BannerAd> _banner;
    std::unique_ptr<DialogLoginHandler> _dialogLoginHandler;
    std::unique_ptr<AutoLoginHandler> _autoLoginHandler;
    bool _profileAfterLogin = false;
    bool _autoLoginRunning = false;
    bool _bannerShown = false;
    bool _observing = false;
    eng::Ptr<eng::PointerListener> _homeTouchListener;
};
