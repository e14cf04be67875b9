#pragma once

#include "ui/Dialog.h"

class GameOverDialogDelegate;

// The end of a round: "Juego terminado", the gems the round won, "Reintentar" and "Salir". Neither the
// back key nor a close button dismisses it; the buttons tell the delegate, which dismisses it.
class GameOverDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/gameover_dialog.plhs";

    static GameOverDialog* create(unsigned gems);
    bool init(unsigned gems);

    // Not owned; the owner clears it before it goes.
    void setGameOverDelegate(GameOverDialogDelegate* delegate) { gameOverDelegate_ = delegate; }
    unsigned gems() const { return gems_; }

    void onRetryChosen();
    void onExitChosen();

private:
    GameOverDialogDelegate* gameOverDelegate_ = nullptr;
    unsigned gems_ = 0;
};
