#pragma once

#include "ui/Dialog.h"

// The end of a play: "Fin de juego" and the play's gem total; closed by its close button or the back key.
class GameResultDialog : public Dialog {
public:
    static constexpr const char* kDocument = "levels/gameresult_dialog.plhs";

    static GameResultDialog* create(unsigned gems);
    GameResultDialog();
    bool init(unsigned gems);
    unsigned gems() const { return gems_; }

private:
    unsigned gems_ = 0;
};
