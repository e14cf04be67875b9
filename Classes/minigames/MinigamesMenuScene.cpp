/*
 * Shows the games as tappable items and runs the chosen one in a web view on top of them. A tap
 * slides the items out, openGameView() creates and loads the view, and the view stays hidden
 * behind a loading overlay until the page reports gameInit. Each gameOver pays its gems at once
 * and leads to another round or to endPlay(), which shows the total and drops the view. inGame_,
 * launching_, loading_ and webView_ together decide which touches and exits count. backToMenu()
 * resets the first two but leaves the view alone, so each path out must drop it or wait for its
 * last gameOver.
 */
#include "minigames/MinigamesMenuScene.h"

#include <algorithm>
#include <cmath>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/FrameServices.h"
#include "app/LoadingLayer.h"
#include "app/Navigator.h"
#include "app/RadioPanel.h"
#include "app/Utils.h"
#include "economy/AppInventory.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/Sound.h"
#include "engine/render/TextNode.h"
#include "events/EventsNotifier.h"
#include "events/ScaleFutureAction.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "minigames/GameOverDialog.h"
#include "minigames/GamePauseDialog.h"
#include "minigames/GameResultDialog.h"
#include "minigames/MinigameRules.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

namespace {

// Marks the holder's slide so that slideHolder() can stop an earlier one before it starts the
// next.
constexpr int kSlideTag = 0x5113;

std::string localized(const std::string& text) {
    return Localization::getInstance()->getLocalizedText(text);
}

// The node's box in world space (its content box through its transform).
eng::Box worldBox(const eng::GraphNode* node) {
    const eng::Sz s = node->contentSize();
    const eng::P2 a = node->toWorld(eng::P2(0.f, 0.f));
    // Two opposite corners are enough for nodes that are not rotated; the min and fabs below also
    // cope with mirrored ones.
    const eng::P2 b = node->toWorld(eng::P2(s.w, s.h));
    return eng::Box(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

eng::Box unite(const eng::Box& a, const eng::Box& b) {
    const float x0 = std::min(a.minX(), b.minX());
    const float y0 = std::min(a.minY(), b.minY());
    return eng::Box(x0, y0, std::max(a.maxX(), b.maxX()) - x0, std::max(a.maxY(), b.maxY()) - y0);
}

}  // namespace

MinigamesMenuScene* MinigamesMenuScene::create(bool returnToHome) {
    return eng::make<MinigamesMenuScene>(returnToHome);
}

MinigamesMenuScene::~MinigamesMenuScene() {
    EventsNotifier::sharedEventsNotifier()->unsubscribe(this);
    // The view and the dialogs are reference counted and may outlive the scene, so their plain
    // pointers back to it are cleared here.
    if (webView_) {
        webView_->setDelegate(nullptr);
    }
    if (pauseDialog_) {
        pauseDialog_->setPauseDelegate(nullptr);
    }
    if (gameOverDialog_) {
        gameOverDialog_->setGameOverDelegate(nullptr);
    }
}

bool MinigamesMenuScene::init(bool returnToHome) {
    if (!BaseLayer::init()) {
        return false;
    }
    returnToHome_ = returnToHome;
    loader_ = std::make_unique<old::CustomLHLoader>(kDocument);
    loader_->addObjectsToWorld(nullptr, this);
    old::LHLayer* main = loader_->layerWithUniqueName("MAIN_LAYER");
    // The main layer is the one required part of the document; a missing background or close
    // placeholder is only skipped.
    if (main == nullptr) {
        return false;
    }
    UIUtils::rearrangeLevel(main, UIUtils::kRearrangeProportional);
    if (old::LHSprite* background = loader_->spriteWithUniqueName("background")) {
        UIUtils::scaleToScreenSize(background);
    }
    if (old::LHSprite* ph = loader_->spriteWithUniqueName("ph_close")) {
        close_ = UIUtils::itemBar(
            UIUtils::closeButtonItem(), [this] { exitRoutine(); }, eng::P2(0.5f, 0.5f));
        if (close_) {
            UIUtils::replacePlaceholder(ph, close_.get(), this, eng::P2(0.5f, 0.5f));
        }
    }
    // The items live on this one node, so a single motion slides the whole menu out and back. It
    // must exist before buildItems(), which converts positions through it.
    holder_ = eng::GraphNode::create();
    holder_->setContentSize(eng::Stage::instance()->windowSize());
    addChild(holder_.get(), 5);
    buildItems();
    // One pause dialog is made here and reused for the scene's whole life, unlike the game-over
    // dialog, which is created anew for each round.
    pauseDialog_ = GamePauseDialog::create();
    if (pauseDialog_) {
        pauseDialog_->setPauseDelegate(this);
    }
    registerTouchEvents(true);
    return true;
}

// Turns each game's three document sprites into one item node that can be pressed and scaled as a
// whole. Positions are measured in world space and made relative to the item's box, so the item
// looks the way the document laid it out.
void MinigamesMenuScene::buildItems() {
    for (const Minigame::Info& info : Minigame::menu()) {
        const std::string key = info.key;
        old::LHSprite* image = loader_->spriteWithUniqueName(key + "_image");
        old::LHSprite* icon = loader_->spriteWithUniqueName(key + "_icon");
        old::LHSprite* ph = loader_->spriteWithUniqueName(key + "_placeholder");
        eng::Ptr<Minigame> game(Minigame::create(key));
        // A game whose image, icon or placeholder is not in the document gets no item, and the
        // others are still built.
        if (image == nullptr || icon == nullptr || ph == nullptr || !game) {
            continue;
        }
        const eng::Box box = unite(unite(worldBox(image), worldBox(icon)), worldBox(ph));
        eng::GraphNode* item = eng::GraphNode::create();
        item->setContentSize(box.size);
        item->setAnchor(eng::P2(0.5f, 0.5f));
        item->setPosition(holder_->fromWorld(eng::P2(box.midX(), box.midY())));
        for (old::LHSprite* part : {image, icon}) {
            old::LHSprite* copy =
                old::LHSprite::spriteWithName(part->spriteName(), part->sheetName(), part->spriteDocument());
            if (copy == nullptr) {
                continue;
            }
            const eng::Box at = worldBox(part);
            copy->setAnchor(eng::P2(0.f, 0.f));
            // Gives the copy the size of the original on screen: a sprite 100 wide shown 50 wide
            // gets scale 0.5. The lower bound of 1 prevents a division by zero.
            copy->setScale(at.size.w / std::max(1.f, copy->contentSize().w),
                           at.size.h / std::max(1.f, copy->contentSize().h));
            copy->setPosition(at.minX() - box.minX(), at.minY() - box.minY());
            // The icon lies above the image, and the title, added with order 2, lies above both.
            item->addChild(copy, part == icon ? 1 : 0);
        }
        const eng::Box slot = worldBox(ph);
        if (eng::TextNode* title =
                UIUtils::labelTTF2(localized(game->getTitle()), UIUtils::kLabelFontHuggable,
                                   game->getTitleSize(), UIUtils::kLabelColorRed, 2.f)) {
            title->setBox(eng::Sz(150.f, 0.f));
            title->setAlign(eng::HAlign::Center, eng::VAlign::Center);
            title->setAnchor(eng::P2(0.f, 0.5f));
            title->setPosition(slot.minX() - box.minX(), slot.midY() - box.minY());
            item->addChild(title, 2);
        }
        // The originals go only now, because their boxes were still needed for the copies and the
        // title.
        for (old::LHSprite* part : {image, icon, ph}) {
            part->removeFromParent();
        }
        // Ties the item to its game; onLayerTouchEnded() reads it back from here to know what to
        // launch.
        item->setUserObject(game.get());
        holder_->addChild(item);
        prepareEnterAction(item, ScaleFutureAction::create());
        items_.emplace_back(item);
    }
}

eng::GraphNode* MinigamesMenuScene::itemAt(const eng::P2& worldPoint) const {
    for (const eng::Ptr<eng::GraphNode>& item : items_) {
        // The first match in menu order wins where items overlap.
        if (Utils::sharedUtils()->worldPointInNode(worldPoint, item.get(), true)) {
            return item.get();
        }
    }
    return nullptr;
}

bool MinigamesMenuScene::onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    // The touch is still claimed but presses nothing. webView_ is tested as well as inGame_
    // because a finishing game keeps its hidden view for a while after the menu has returned.
    if (inGame_ || launching_ || webView_ || pressed_) {
        return true;
    }
    pressed_ = itemAt(touch->location());
    if (pressed_) {
        // The press is shown by taking 0.1 off the scale; both the ended and the cancelled handler
        // add the same 0.1 back, so exactly one of them must run for each press.
        pressed_->setScale(pressed_->scaleX() - 0.1f);
    }
    return true;
}

void MinigamesMenuScene::onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!pressed_) {
        return;
    }
    // The press is cleared before launching, and the local reference keeps the item alive until
    // the end of the method.
    eng::Ptr<eng::GraphNode> item = pressed_;
    pressed_ = nullptr;
    item->setScale(item->scaleX() + 0.1f);
    // Lifting the finger outside the item cancels the choice.
    if (Utils::sharedUtils()->worldPointInNode(touch->location(), item.get(), false)) {
        launchMinigame(dynamic_cast<Minigame*>(item->userObject()));
    }
}

void MinigamesMenuScene::onLayerTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    if (pressed_) {
        pressed_->setScale(pressed_->scaleX() + 0.1f);
        pressed_ = nullptr;
    }
}

void MinigamesMenuScene::slideHolder(float x) {
    // Two slides at once would both write the holder's position, so the earlier one is stopped
    // first.
    holder_->stopByTag(kSlideTag);
    eng::Motion* slide =
        eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(1.f, eng::P2(x, 0.f)), eng::Curve::BackOut, -1.f);
    slide->setTag(kSlideTag);
    holder_->run(slide);
}

void MinigamesMenuScene::launchMinigame(Minigame* minigame) {
    if (minigame == nullptr || inGame_ || launching_) {
        return;
    }
    // Stays set for the whole slide and blocks further launches and exits until openGameView() or
    // backToMenu() clears it.
    launching_ = true;
    if (RadioPanel* radio = FrameServices::radioPanel()) {
        radio->stopPlaying();
        radio->hidePanel(true, true);
    }
    if (close_) {
        close_->setVisible(false);
    }
    eng::Ptr<Minigame> game(minigame);
    holder_->stopAll();
    // The menu moves left by the scene's width in one second, and only then is the view opened.
    // The captured reference keeps the game alive until that step runs.
    auto* slide = eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(1.f, eng::P2(-contentSize().w, 0.f)),
                                    eng::Curve::BackOut, -1.f),
        eng::make<eng::CallMotion>([this, game] { openGameView(game.get()); })});
    slide->setTag(kSlideTag);
    holder_->run(slide);
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryMinigames, Analytics::kActionClick,
                                             minigame->getName());
}

void MinigamesMenuScene::openGameView(Minigame* minigame) {
    launching_ = false;
    playGems_ = 0;
    dropWebView();
    MinigameWebView* view = MinigameWebView::create(minigame);
    if (view == nullptr) {
        // Without a view there is no play, so the menu that has just slid out is brought back.
        backToMenu();
        return;
    }
    webView_ = view;
    const eng::Sz window = eng::Stage::instance()->windowSize();
    // The delegate goes in before the page loads, so that the first load events reach this scene.
    // The size must also be set beforehand, since launchMinigame() writes it into the page's
    // address.
    view->setDelegate(this);
    view->setContentSize(MinigameRules::viewSize(window, minigame->supportsFullscreen()));
    view->setAnchor(eng::P2(0.5f, 0.5f));
    view->setPosition(window.w * 0.5f, window.h * 0.5f);
    addChild(view, 10);
    view->setVisible(false);
    // Set before the launch, so that a load failure reported during that call is not overwritten
    // afterwards.
    inGame_ = true;
    view->launchMinigame();
}

void MinigamesMenuScene::dropWebView() {
    if (webView_) {
        // Detaching the delegate first empties the host's slots, so a late call from the old page
        // cannot reach the scene.
        webView_->setDelegate(nullptr);
        webView_->removeFromParent();
        webView_ = nullptr;
    }
}

void MinigamesMenuScene::addGemsToSession(unsigned gems) {
    Session* session = SessionManager::instance()->currentSession();
    AppInventory* inventory = session != nullptr ? session->appInventory() : nullptr;
    // Without a session or an inventory the gems are not credited, though the dialogs still show
    // them. The cast fits because callers pass at most kMaxGems.
    if (inventory != nullptr && gems > 0) {
        inventory->addGems(static_cast<int>(gems));
    }
}

void MinigamesMenuScene::onBeginLoad() {
    if (!webView_) {
        return;
    }
    webView_->setVisible(false);
    // A page may begin loading more than once before it is ready; the overlay is shown only the
    // first time.
    if (loading_) {
        return;
    }
    loading_ = true;
    LoadingLayer::showCancelable(FrameServices::overlayNode(), true, this,
                                 static_cast<eng::Handler>(&MinigamesMenuScene::cancelLoading),
                                 localized(kLoadingText));
}

void MinigamesMenuScene::onMinigameEndLoad() {
    // Readiness comes from the page's gameInit and not from the end of the load, so the overlay
    // stays up while the game is still preparing itself.
    loading_ = false;
    if (webView_) {
        webView_->setVisible(true);
    }
    LoadingLayer::dismiss(true);
}

void MinigamesMenuScene::onEndLoad(bool success) {
    // A successful load changes nothing yet; onMinigameEndLoad() reveals the view.
    if (success) {
        return;
    }
    // A page that did not load cannot be played or closed from inside: back to the menu without it.
    loading_ = false;
    LoadingLayer::dismiss(true);
    dropWebView();
    backToMenu();
}

void MinigamesMenuScene::cancelLoading(eng::Counted*) {
    // Keeps the scene alive to the end of the method while the play is being taken down.
    eng::Ptr<MinigamesMenuScene> keep(this);
    backToMenu();
    loading_ = false;
    dropWebView();
}

void MinigamesMenuScene::onPlaySound(const std::string& file, bool loop) {
    eng::Sound* sound = eng::Sound::instance();
    if (loop) {
        // Looping sounds use the single music channel, so the current track is stopped before the
        // new one starts; other sounds play as effects.
        sound->stopMusic();
        sound->playMusic(file, true);
    } else {
        sound->playEffect(file, false, 1.f, 0.f, 1.f);
    }
}

void MinigamesMenuScene::onGameOver(uint64_t score) {
    if (!webView_) {
        return;
    }
    const unsigned gems = MinigameRules::gemsFor(score, webView_->getMinigame()->getScoreToGemsRatio());
    playGems_ = MinigameRules::addToTotal(playGems_, gems);
    // Each round is credited here, when it ends. playGems_ only collects the total to display, so
    // rounds worth 3 and 5 gems credit 3, then 5, and show 8 at the end.
    addGemsToSession(gems);
    if (pauseDialog_ && pauseDialog_->isShown()) {
        pauseDialog_->dismiss(false);
    }
    // The player already asked to leave, so the retry question is skipped and the result comes
    // straight away.
    if (webView_->didForceGameFinish()) {
        endPlay();
        return;
    }
    webView_->setVisible(false);
    // The previous round's dialog may still be referenced elsewhere; once its delegate is cleared,
    // it can no longer act on this scene.
    if (gameOverDialog_) {
        gameOverDialog_->setGameOverDelegate(nullptr);
    }
    gameOverDialog_ = GameOverDialog::create(gems);
    if (gameOverDialog_) {
        gameOverDialog_->setGameOverDelegate(this);
        gameOverDialog_->setDelegate(this);
        gameOverDialog_->show(this);
    }
}

void MinigamesMenuScene::onRetrySelected(GameOverDialog* dialog) {
    eng::Ptr<MinigamesMenuScene> keep(this);
    dialog->dismiss(false);
    if (webView_) {
        webView_->setVisible(true);
        // Starts another round in the page already loaded; playGems_ is kept, so the result covers
        // all rounds of the play.
        webView_->startGame();
    }
}

void MinigamesMenuScene::onExitSelected(GameOverDialog* dialog) {
    eng::Ptr<MinigamesMenuScene> keep(this);
    dialog->dismiss(true);
    // The menu returns first, and endPlay() then shows the result over it and drops the view,
    // which backToMenu() does not do.
    backToMenu();
    endPlay();
}

void MinigamesMenuScene::endPlay() {
    // A play that won nothing still earns one gem, credited here because no round paid it. A play
    // with a positive total has been paid already and gets nothing more.
    if (playGems_ == 0) {
        playGems_ = 1;
        addGemsToSession(1);
    }
    if (GameResultDialog* result = GameResultDialog::create(playGems_)) {
        result->show(this);
    }
    dropWebView();
}

void MinigamesMenuScene::backToMenu() {
    // Also cancels a launch slide still under way, so its final step cannot open a game after the
    // return to the menu.
    holder_->stopAll();
    eng::Sound* sound = eng::Sound::instance();
    sound->stopMusic(true);
    sound->stopEffects();
    slideHolder(0.f);
    inGame_ = false;
    launching_ = false;
    if (close_) {
        close_->setVisible(true);
    }
    if (RadioPanel* radio = FrameServices::radioPanel()) {
        radio->hidePanel(false, true);
    }
}

void MinigamesMenuScene::onNativeButtonPause() {
    pauseBehindDialog();
}

void MinigamesMenuScene::onEventWillEnterBackground() {
    // While a game loads, the cancelable overlay is in front and no round is running, so there is
    // nothing to pause.
    if (loading_) {
        return;
    }
    pauseBehindDialog();
}

void MinigamesMenuScene::pauseBehindDialog() {
    eng::Sound::instance()->pauseMusic();
    eng::Sound::instance()->pauseEffects();
    if (!webView_) {
        return;
    }
    // The page would stay above the dialog and keep playing: it pauses and steps aside.
    webView_->pauseGame();
    webView_->setVisible(false);
    // Both the host's pause button and going to the background lead here, so a dialog already on
    // screen is not shown again.
    if (pauseDialog_ && !pauseDialog_->isShown()) {
        pauseDialog_->show(this);
    }
}

void MinigamesMenuScene::onResumeSelected(GamePauseDialog* dialog) {
    eng::Ptr<MinigamesMenuScene> keep(this);
    eng::Sound::instance()->resumeMusic();
    eng::Sound::instance()->resumeEffects();
    dialog->dismiss(false);
    if (webView_) {
        // A round that ended meanwhile keeps its game-over dialog in front.
        if (!gameOverDialog_ || !gameOverDialog_->isShown()) {
            webView_->setVisible(true);
        }
        // Safe to call after the round has ended too: the view reopens a round only if its
        // gameOver has not come."
        webView_->resumeGame();
    }
}

void MinigamesMenuScene::onNativeButtonClose() {
    exitRoutine();
}

// Leaves by one of several ways, depending on the state. A loading game is dropped, a running one
// is asked to finish, a finished round goes to the result, and from the plain menu the screen
// itself closes.
void MinigamesMenuScene::exitRoutine() {
    eng::Ptr<MinigamesMenuScene> keep(this);
    if (inGame_ && webView_) {
        if (loading_) {
            LoadingLayer::dismiss(false);
            loading_ = false;
            dropWebView();
        } else if (webView_->roundOver()) {
            // Between rounds there is nothing left for the page to finish: the game-over dialog's way out.
            if (gameOverDialog_ && gameOverDialog_->isShown()) {
                onExitSelected(gameOverDialog_.get());
            } else {
                // The round is over but its dialog is not on screen, so the same two steps are
                // taken without a dialog to dismiss.
                backToMenu();
                endPlay();
            }
            return;
        } else {
            // The view is hidden but keeps its delegate, because the page's answering gameOver
            // must still arrive to pay the round; onGameOver() then sees the forced finish and
            // calls endPlay().
            webView_->finishGame();
            webView_->setVisible(false);
        }
        backToMenu();
        return;
    }
    // During the launch slide, or in a game without a view, the request is ignored.
    if (inGame_ || launching_) {
        return;
    }
    // Goes home or pops one screen, as the creator of the scene chose.
    if (returnToHome_) {
        Navigator::sharedNavigator()->goHome();
    } else {
        eng::Stage::instance()->pop();
    }
}

bool MinigamesMenuScene::handleBackKeyExit() {
    // A key that was answered leaves the stack: the screen goes back on it when it stays (during a game),
    // before a dialog the exit shows goes on top of it.
    if (inGame_ || launching_) {
        FrameServices::pushBackKeyListener(this);
    }
    exitRoutine();
    return true;
}

void MinigamesMenuScene::onEnter() {
    BaseLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenMinigames);
    // Subscribed only while the scene is on stage, so background events reach it between onEnter()
    // and onExit().
    EventsNotifier::sharedEventsNotifier()->subscribe(this);
}

void MinigamesMenuScene::onExit() {
    EventsNotifier::sharedEventsNotifier()->unsubscribe(this);
    // The overlay belongs to another node and has a handler on this scene, so it must not stay up
    // after the scene leaves.
    if (loading_) {
        LoadingLayer::dismiss(false);
        loading_ = false;
    }
    eng::Sound::instance()->stopMusic(true);
    eng::Sound::instance()->stopEffects();
    BaseLayer::onExit();
}
