#pragma once

#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "host/HostListeners.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameWebViewDelegate.h"
#include "webviews/CommonNativeWebView.h"

// The web view a minigame runs in. Given a delegate it takes the game slot and the minigame slot, and
// gives each back when it goes unless another view holds it by then.
//
// The page is outside input. A call counts only from the page the view loaded (the game's packaged
// folder, or its remote page in debug mode); "gameOver" counts only after "gameInit", once a round and
// while the round runs: a round opens with gameInit and startGame() and ends with the page's gameOver;
// pauseGame() stops it counting until resumeGame(), and finishGame() asks for the running round's
// gameOver even while paused. Neither resumes nor finishes a round that has ended.
class MinigameWebView : public CommonNativeWebView,
                        public HostGameWebViewListener,
                        public HostMinigameListener {
public:
    // None without a game or without a host view.
    static MinigameWebView* create(Minigame* minigame);
    ~MinigameWebView() override;
    bool init(Minigame* minigame);

    // Not owned; null empties the slots this view holds.
    void setDelegate(MinigameWebViewDelegate* delegate);
    MinigameWebViewDelegate* delegate() const { return delegate_; }

    // Loads the game's page: its remote page in debug mode (its packaged page when it has none), else
    // the packaged index file; with the language and the view's size in pixels.
    void launchMinigame();
    void startGame();
    // Asks the page to finish; its gameOver then ends the play (didForceGameFinish()).
    void finishGame();
    void pauseGame();
    void resumeGame();

    Minigame* getMinigame() const { return minigame_.get(); }
    bool didForceGameFinish() const { return finishedOnRequest_; }
    // The address launchMinigame() loaded, "" before.
    const std::string& pageURL() const { return pageURL_; }
    bool gameInitialized() const { return initialized_; }
    // Whether a gameOver would count now.
    bool roundOpen() const { return roundOpen_; }
    // Whether the round's gameOver has come (until the next startGame()).
    bool roundOver() const { return roundOver_; }

    // The page's calls, after the origin check.
    void handleNativeCall(const std::string& name, const NativeCallParams::Pairs& params);

    void onHostWebViewBeginLoad() override;
    void onHostWebViewEndLoad(bool success) override;
    void onHostNativeCallFrom(const std::string& name, const std::string& json,
                              const std::string& pageUrl) override;
    void onHostPauseMinigame() override;

private:
    bool fromGamePage(const std::string& pageUrl) const;

    eng::Ptr<Minigame> minigame_;
    MinigameWebViewDelegate* delegate_ = nullptr;
    std::string pageURL_;
    // Where the page may call from: the loaded address, and for a packaged page also the file the host
    // serves it from.
    std::vector<std::string> trusted_;
    bool finishedOnRequest_ = false;
    bool initialized_ = false;
    bool roundOpen_ = false;
    bool roundOver_ = false;
};
