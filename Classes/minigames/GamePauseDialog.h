#pragma once

#include "ui/Dialog.h"

class GamePauseDialogDelegate;

// A game paused: "Juego en pausa" and "Volver", which tells the delegate (the delegate dismisses it).
class GamePauseDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/pause_dialog.plhs";

    static GamePauseDialog* create();
    bool init() override;

    // Not owned; the owner clears it before it goes.
    void setPauseDelegate(GamePauseDialogDelegate* delegate) { pauseDelegate_ = delegate; }
    void onResumeChosen();

private:
    GamePauseDialogDelegate* pauseDelegate_ = nullptr;
};
