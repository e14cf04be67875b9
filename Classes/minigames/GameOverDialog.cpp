/*
 * Builds the end-of-game dialog from a level file, showing the gems won and two buttons, and
 * passes the chosen button to the delegate. The handlers don't close the dialog or restart
 * anything; that is left to the delegate, and without one a press does nothing.
 */
#include "minigames/GameOverDialog.h"

#include <string>

#include "engine/Ptr.h"
#include "i18n/Localization.h"
#include "minigames/GameOverDialogDelegate.h"
#include "minigames/MinigameDialogLayout.h"

GameOverDialog* GameOverDialog::create(unsigned gems) {
    return eng::make<GameOverDialog>(gems);
}

bool GameOverDialog::init(unsigned gems) {
    gems_ = gems;
    // The placeholders come from the level file, so it must load before the labels and buttons are
    // placed.
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    Localization* texts = Localization::getInstance();
    MinigameDialogLayout::placeLabel(this, "title_placeholder", texts->getLocalizedText("Juego terminado"),
                                     50.f, 2, 1.5f, eng::P2(0.5f, 0.5f));
    MinigameDialogLayout::placeLabel(this, "win_placeholder", texts->getLocalizedText("Ganaste:"), 40.f, 2,
                                     1.f, eng::P2(0.f, 0.5f));
    MinigameDialogLayout::placeLabel(this, "gems_placeholder", std::to_string(gems), 40.f, 2, 1.f,
                                     eng::P2(1.f, 0.5f));
    MinigameDialogLayout::placeButton(this, "retry_placeholder", "Reintentar", 0, 40.f, 6,
                                      [this] { onRetryChosen(); });
    MinigameDialogLayout::placeButton(this, "exit_placeholder", "Salir", 2, 40.f, 5,
                                      [this] { onExitChosen(); });
    return true;
}

void GameOverDialog::onRetryChosen() {
    // The delegate may release the dialog during the call, so a reference is held until it
    // returns.
    eng::Ptr<GameOverDialog> keep(this);
    if (gameOverDelegate_ != nullptr) {
        gameOverDelegate_->onRetrySelected(this);
    }
}

void GameOverDialog::onExitChosen() {
    eng::Ptr<GameOverDialog> keep(this);
    if (gameOverDelegate_ != nullptr) {
        gameOverDelegate_->onExitSelected(this);
    }
}
