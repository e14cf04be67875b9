/*
 * Builds the pause dialog from its level document and turns the tap on its one button into a
 * delegate call; it neither dismisses itself nor resumes anything.
 */
#include "minigames/GamePauseDialog.h"

#include "engine/Ptr.h"
#include "i18n/Localization.h"
#include "minigames/GamePauseDialogDelegate.h"
#include "minigames/MinigameDialogLayout.h"

GamePauseDialog* GamePauseDialog::create() {
    return eng::make<GamePauseDialog>();
}

bool GamePauseDialog::init() {
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    MinigameDialogLayout::placeLabel(this, "title_placeholder",
                                     Localization::getInstance()->getLocalizedText("Juego en pausa"), 60.f, 2,
                                     1.5f, eng::P2(0.5f, 0.5f));
    MinigameDialogLayout::placeButton(this, "resume_placeholder", "Volver", 0, 50.f, 6,
                                      [this] { onResumeChosen(); });
    return true;
}

void GamePauseDialog::onResumeChosen() {
    // The delegate may dismiss the dialog inside this call, so the extra reference keeps the
    // object alive until the method returns.
    eng::Ptr<GamePauseDialog> keep(this);
    if (pauseDelegate_ != nullptr) {
        pauseDelegate_->onResumeSelected(this);
    }
}
