#pragma once

#include <memory>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "events/EventsNotifierSubscriber.h"
#include "minigames/GameOverDialogDelegate.h"
#include "minigames/GamePauseDialogDelegate.h"
#include "minigames/MinigameWebView.h"
#include "minigames/MinigameWebViewDelegate.h"
#include "ui/DialogDelegate.h"

namespace eng {
class ButtonBar;
}
namespace old {
class CustomLHLoader;
}
class GameOverDialog;
class GamePauseDialog;

// The menu of the six packaged games and the play of one of them. A tap on a game slides the menu away
// and opens the game's web view under the loading overlay until the page's gameInit. Each round's score
// becomes gems (the session's balance, the anonymous one included, and the play's total); the game-over
// dialog offers another round or the way out, and the end of a play shows the total (at least one gem).
// Going to the background pauses the game behind the pause dialog. Closing during a game asks the page to
// finish (its gameOver ends the play) and comes back to the menu; closing the menu leaves the screen.
class MinigamesMenuScene : public BaseLayer,
                           public MinigameWebViewDelegate,
                           public DialogDelegate,
                           public GameOverDialogDelegate,
                           public GamePauseDialogDelegate,
                           public EventsNotifierSubscriber {
public:
    static constexpr const char* kDocument = "levels/minigames_menu.plhs";
    static constexpr const char* kLoadingText =
        "Cargando...\nAguarda un instante mientras\ndescargamos las imágenes del juego";

    // `returnToHome`: leaving replaces the running scene with a new home instead of popping it.
    static MinigamesMenuScene* create(bool returnToHome);
    ~MinigamesMenuScene() override;
    bool init(bool returnToHome);

    void launchMinigame(Minigame* minigame);
    // The close button, the back key and the host's close button.
    void exitRoutine();
    void backToMenu();
    void endPlay();
    void cancelLoading(eng::Counted* sender);

    bool handleBackKeyExit() override;
    bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onLayerTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onEnter() override;
    void onExit() override;

    // MinigameWebViewDelegate
    void onBeginLoad() override;
    void onEndLoad(bool success) override;
    void onPlaySound(const std::string& file, bool loop) override;
    void onGameOver(uint64_t score) override;
    void onMinigameEndLoad() override;
    void onNativeButtonPause() override;
    void onNativeButtonClose() override;
    // Dialogs
    void onRetrySelected(GameOverDialog* dialog) override;
    void onExitSelected(GameOverDialog* dialog) override;
    void onResumeSelected(GamePauseDialog* dialog) override;
    // App events
    void onEventWillEnterBackground() override;

    // The menu's items in menu order, each carrying its Minigame as user object.
    const std::vector<eng::Ptr<eng::GraphNode>>& items() const { return items_; }
    // The first item whose opaque pixels lie under the world point, or null.
    eng::GraphNode* itemAt(const eng::P2& worldPoint) const;
    eng::GraphNode* holder() const { return holder_.get(); }
    eng::ButtonBar* closeButton() const { return close_.get(); }
    MinigameWebView* webView() const { return webView_.get(); }
    GamePauseDialog* pauseDialog() const { return pauseDialog_.get(); }
    GameOverDialog* gameOverDialog() const { return gameOverDialog_.get(); }
    bool inGame() const { return inGame_; }
    bool loading() const { return loading_; }
    unsigned playGems() const { return playGems_; }

private:
    // Silences the sounds, pauses the page and hides it behind the pause dialog.
    void pauseBehindDialog();
    void buildItems();
    void openGameView(Minigame* minigame);
    void dropWebView();
    void addGemsToSession(unsigned gems);
    void slideHolder(float x);

    bool returnToHome_ = false;
    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::GraphNode> holder_;
    std::vector<eng::Ptr<eng::GraphNode>> items_;
    eng::Ptr<eng::GraphNode> pressed_;
    eng::Ptr<eng::ButtonBar> close_;
    eng::Ptr<MinigameWebView> webView_;
    eng::Ptr<GamePauseDialog> pauseDialog_;
    eng::Ptr<GameOverDialog> gameOverDialog_;
    bool inGame_ = false;
    bool launching_ = false;
    bool loading_ = false;
    unsigned playGems_ = 0;
};
