#pragma once

class GameOverDialog;

// The game-over dialog's two buttons. Not a DialogDelegate itself, so that one screen can hear several
// kinds of dialog through one DialogDelegate.
class GameOverDialogDelegate {
public:
    virtual ~GameOverDialogDelegate() = default;
    virtual void onRetrySelected(GameOverDialog* /*dialog*/) {}
    virtual void onExitSelected(GameOverDialog* /*dialog*/) {}
};
